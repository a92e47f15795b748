#include "update/UpdateReply.h"

#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Entry {
    QString version;
    QString url;
    QString description;
};

std::vector<Entry> read(const QByteArray& reply, QStringList* log = nullptr) {
    std::vector<Entry> entries;
    for (const UpdateUpdateEntry& e :
         UpdateReply::Read(reply, [log](const QString& line) { log ? log->append(line) : void(); })) {
        entries.push_back({e.shortVersion, e.updateURL, e.description});
    }
    return entries;
}

TEST(UpdateReplyTest, OffersEveryUsableVersionInfoInOrder) {
    // "TmV3IG1hcHMu" is Base64 of "New maps."; "w6lsw6hnYW50" of "élégant" in UTF-8.
    struct Case {
        const char* name;
        QByteArray reply;
        std::vector<Entry> expected;
    };
    const Case cases[] = {
        {"empty Versions", "<Versions/>", {}},
        {"declaration and one entry with description",
         "<?xml version=\"1.0\"?>\n<Versions><VersionInfo version=\"2.1\" updateURL=\"http://h/a.zip\">\n"
         "  TmV3IG1hcHMu\n</VersionInfo></Versions>",
         {{"2.1", "http://h/a.zip", "New maps."}}},
        {"description in UTF-8",
         "<Versions><VersionInfo version=\"2\" updateURL=\"u\">w6lsw6hnYW50</VersionInfo></Versions>",
         {{"2", "u", QString::fromUtf8("\xc3\xa9l\xc3\xa8gant")}}},
        {"no content",
         "<Versions><VersionInfo version=\"2.1\" updateURL=\"http://h/a.zip\"/></Versions>",
         {{"2.1", "http://h/a.zip", ""}}},
        {"element child: no description",
         "<Versions><VersionInfo version=\"2\" updateURL=\"u\"><b>TmV3IG1hcHMu</b></VersionInfo></Versions>",
         {{"2", "u", ""}}},
        {"two child nodes: no description",
         "<Versions><VersionInfo version=\"2\" updateURL=\"u\">TmV3<!-- c "
         "-->IG1hcHMu</VersionInfo></Versions>",
         {{"2", "u", ""}}},
        {"several, others skipped",
         "<Versions>\n <VersionInfo version=\"1\" updateURL=\"u1\">TmV3IG1hcHMu</VersionInfo>\n"
         " <VersionInfo version=\"no url\"/>\n <VersionInfo updateURL=\"no version\"/>\n"
         " <Other version=\"x\" updateURL=\"y\"/>\n <VersionInfo version=\"3\" "
         "updateURL=\"u3\"/>\n</Versions>",
         {{"1", "u1", "New maps."}, {"3", "u3", ""}}},
        {"nested deeper: skipped",
         "<Versions><Group><VersionInfo version=\"1\" updateURL=\"u\"/></Group></Versions>",
         {}},
        {"another root", "<Updates><VersionInfo version=\"1\" updateURL=\"u\"/></Updates>", {}},
        {"a comment first",
         "<!-- x --><Versions><VersionInfo version=\"1\" updateURL=\"u\"/></Versions>",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Entry> entries = read(c.reply);
        ASSERT_EQ(entries.size(), c.expected.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].version, c.expected[i].version);
            EXPECT_EQ(entries[i].url, c.expected[i].url);
            EXPECT_EQ(entries[i].description, c.expected[i].description);
        }
    }
}

TEST(UpdateReplyTest, LogsEachEntry) {
    QStringList log;
    read("<Versions><VersionInfo version=\"2.1b3\" updateURL=\"http://h/a.zip\"/>"
         "<VersionInfo version=\"2.2\" updateURL=\"http://h/b.zip\"/></Versions>",
         &log);
    EXPECT_EQ(log, QStringList({"Update entry:2.1b3: <http://h/a.zip", "Update entry:2.2: <http://h/b.zip"}));
}

TEST(UpdateReplyTest, ARepliesThatIsNotXmlRaises) {
    for (const QByteArray& reply :
         {QByteArray("N/A"), QByteArray(""), QByteArray("<html><body>Not found</html>"),
          QByteArray("<Versions><VersionInfo version=\"1\" updateURL=\"u\"/>")}) {
        SCOPED_TRACE(reply.constData());
        EXPECT_THROW(read(reply), XmlException);
    }
}

} // namespace
