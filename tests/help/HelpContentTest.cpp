/*
 * Tests for how HelpContent turns help archive bytes into topics. Each test builds an archive with
 * the archiveXml and topicXml helpers, or uses the built archive, optionally gzipped, and passes
 * it to HelpContent::Read. It then checks which topics come back and in what order, the
 * currentVersion and needsUpdate flags, and the values of each entry. It also checks that
 * Decompress hands back anything that is not a whole gzip stream, and that damaged input raises
 * XmlException.
 */
#include "help/HelpContent.h"
#include "HelpTestSupport.h"
#include "help/TopicText.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

namespace {

// Keeps the archive's order, so comparing the lists checks the order of the topics as well as
// their titles.
QStringList titles(const HelpArchive& archive) {
    QStringList result;
    for (const DictionaryPtr& topic : archive.topics) {
        result << topic->Lookup(QStringLiteral("title")).toString();
    }
    return result;
}

// Each of these keys must have a topic in the built archive.
const QStringList kVisibleKeys = {"index",          "session_window", "setting_time",    "app_prefs_nmea",
                                  "autocrop",       "reading_data",   "recording_gps",   "loading_runs",
                                  "reviewing_data", "comparing_runs", "advanced_review", "support",
                                  "gtp_prefs",      "gps_prefs",      "quikdata_prefs"};

} // namespace

// Topics are listed by their index; indexes outside 0 .. count - 1 are dropped, a later duplicate wins and a
// topic without an index takes slot 0.
TEST(HelpContentTest, OrdersTopicsByIndexWithinTheCount) {
    // With count 3, indexes 7 and -1 fall outside 0..2 and are dropped. Slot 1 is never filled and
    // is skipped, so only Zero and Two remain.
    const QByteArray xml = archiveXml(QStringLiteral("version=\"2\" count=\"3\""),
                                      topicXml(2, "b", "Two") + topicXml(0, "a", "Zero") +
                                          topicXml(7, "c", "Seven") + topicXml(-1, "d", "Minus"));
    const HelpArchive archive = HelpContent::Read(xml, false);
    EXPECT_EQ(titles(archive), (QStringList{"Zero", "Two"}));
    EXPECT_TRUE(archive.currentVersion);
    EXPECT_FALSE(archive.needsUpdate);

    // A count of "2.9" gives two slots. The comment and loose text between topics are ignored. The
    // untitled topic has no index and lands in slot 0. The second index-1 topic replaces the
    // first.
    const HelpArchive duplicates = HelpContent::Read(
        archiveXml(QStringLiteral("version=\"2\" count=\"2.9\""),
                   topicXml(1, "a", "First") + QStringLiteral("<!-- between --> text ") +
                       topicXml(1, "a", "Later") + QStringLiteral("<topic><title>No index</title></topic>")),
        false);
    EXPECT_EQ(titles(duplicates), (QStringList{"No index", "Later"}));

    // An archive with neither version nor count attributes yields no topics, even though a topic
    // is present.
    EXPECT_TRUE(HelpContent::Read(archiveXml({}, topicXml(0, "a", "A")), false).topics.empty());
}

// An empty key or title reads as "Untitled", entities are decoded, and a repeated child element
// keeps its last value ("2").
TEST(HelpContentTest, EntriesTakeTheirFirstTextAndUntitledWhenEmpty) {
    const HelpArchive archive = HelpContent::Read(
        archiveXml(QStringLiteral("version=\"2\" count=\"1\""),
                   QStringLiteral("<topic index=\"0\"><key/><title></title><content>a &amp; b</content>"
                                  "<extra>1</extra><extra>2</extra></topic>")),
        false);
    ASSERT_EQ(archive.topics.size(), 1u);
    const Dictionary& topic = *archive.topics[0];
    EXPECT_EQ(topic.Value(QStringLiteral("key")).toString(), "Untitled");
    EXPECT_EQ(topic.Value(QStringLiteral("title")).toString(), "Untitled");
    EXPECT_EQ(topic.Value(QStringLiteral("content")).toString(), "a & b");
    EXPECT_EQ(topic.Value(QStringLiteral("extra")).toString(), "2");
}

TEST(HelpContentTest, VersionDecidesTheFlags) {
    struct Case {
        QString attributes;
        bool current;
        bool needsUpdate;
    };
    // Versions are compared as numbers. "12" counts as newer than 2 and sets needsUpdate, whereas
    // a string comparison would put it below "2". A missing or non-numeric version is treated like
    // an older one.
    for (const Case& c : {Case{"version=\"2\"", true, false}, Case{"version=\"1\"", false, false},
                          Case{"", false, false}, Case{"version=\"x\"", false, false},
                          Case{"version=\"3\"", true, true}, Case{"version=\"12\"", true, true}}) {
        const HelpArchive archive =
            HelpContent::Read(archiveXml(c.attributes + " count=\"1\"", topicXml(0, "a", "A")), false);
        EXPECT_EQ(archive.currentVersion, c.current) << c.attributes.toStdString();
        EXPECT_EQ(archive.needsUpdate, c.needsUpdate) << c.attributes.toStdString();
        // The topics are read whatever the version.
        EXPECT_EQ(archive.topics.size(), 1u);
    }
}

TEST(HelpContentTest, AGzipArchiveReadsAsItsPlainXml) {
    const QByteArray xml = archiveXml(QStringLiteral("version=\"2\" count=\"2\""),
                                      topicXml(1, "b", "B") + topicXml(0, "a", "A"));
    // Decompressing the gzipped bytes gives back the exact XML, and Read with the flag set gives
    // the same topics for packed and plain input.
    EXPECT_EQ(HelpContent::Decompress(gzipped(xml)), xml);
    EXPECT_EQ(titles(HelpContent::Read(gzipped(xml), true)), titles(HelpContent::Read(xml, true)));
    EXPECT_EQ(titles(HelpContent::Read(xml, true)), (QStringList{"A", "B"}));
}

// The root is the document's first node: a comment before it leaves no root element and so no topics.
TEST(HelpContentTest, ANodeBeforeTheRootLeavesNoTopics) {
    const QByteArray xml =
        "<!-- made by hand --><help version=\"2\" count=\"1\"><t index=\"0\"><title>A</title></t></help>";
    EXPECT_TRUE(HelpContent::Read(xml, false).topics.empty());
}

// The bad inputs are: empty bytes, plain text, gzipped text, an unclosed root, and text after the
// root element. Each one must raise.
TEST(HelpContentTest, DamagedArchivesRaiseAndNeverReadPastTheirBytes) {
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("not xml at all"), gzipped("still not xml"),
          QByteArray("<help version=\"2\">"),
          QByteArray("<help><topic index=\"0\"><title>A</title></topic></help>trailing")}) {
        EXPECT_THROW(HelpContent::Read(bad, true), XmlException) << bad.toStdString();
    }
    // Every cut of the real archive is an incomplete gzip stream, read as the (binary, so no XML) text it is.
    const QByteArray archive = builtArchive();
    ASSERT_FALSE(archive.isEmpty());
    // No proper prefix of the archive is a whole gzip stream, so Decompress returns each prefix
    // unchanged.
    for (qsizetype length = 0; length < archive.size(); ++length) {
        ASSERT_EQ(HelpContent::Decompress(archive.first(length)), archive.first(length)) << length;
    }
    for (const qsizetype length : {qsizetype(1), archive.size() / 2, archive.size() - 1}) {
        EXPECT_THROW(HelpContent::Read(archive.first(length), true), XmlException) << length;
    }
    // Cuts of its XML document: refused, never read past the cut (ASan and the fuzz target watch the bytes).
    const QByteArray xml = HelpContent::Decompress(archive);
    // Lengths go up in steps of 31 bytes, so the test reads a spread of cut points through the
    // document rather than every length.
    for (qsizetype length = 0; length < xml.size(); length += 31) {
        EXPECT_THROW(HelpContent::Read(xml.first(length), false), XmlException) << length;
    }
}

// A whole stream of 5000 'x' bytes unpacks in full. Plain XML, half of a stream and empty bytes
// all come back as given.
TEST(HelpContentTest, DecompressGivesBackWhatIsNoWholeGzipStream) {
    const QByteArray packed = gzipped(QByteArray(5000, 'x'));
    EXPECT_EQ(HelpContent::Decompress(packed), QByteArray(5000, 'x'));
    for (const QByteArray& notPacked :
         {QByteArray("<help/>"), packed.first(packed.size() / 2), QByteArray()}) {
        EXPECT_EQ(HelpContent::Decompress(notPacked), notPacked);
    }
}

// The bundled help: a topic with title and text for every key the program asks for, in both formats.
TEST(HelpContentTest, TheBuiltArchiveHasATopicForEveryKey) {
    const HelpArchive archive = HelpContent::Read(builtArchive(), true);
    EXPECT_TRUE(archive.currentVersion);
    QStringList keys;
    int rtf = 0;
    int runs = 0;
    for (const DictionaryPtr& topic : archive.topics) {
        const QString key = topic->Lookup(QStringLiteral("key")).toString();
        const QString content = topic->Lookup(QStringLiteral("content")).toString();
        keys << key;
        // Each bool adds 0 or 1, so these count the topics in each format. The checks below
        // require at least one topic of each.
        rtf += TopicText::IsRtf(content);
        runs += TopicText::IsStyledRuns(content);
        const std::optional<StyledText> text = TopicText::Parse(content);
        ASSERT_TRUE(text) << key.toStdString();
        // Every topic must parse and hold more than 200 characters of plain text.
        EXPECT_GT(text->plainText().size(), 200) << key.toStdString();
        EXPECT_FALSE(topic->Lookup(QStringLiteral("title")).toString().isEmpty());
    }
    for (const QString& key : kVisibleKeys) {
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    }
    EXPECT_GT(rtf, 0);
    EXPECT_GT(runs, 0);
}
