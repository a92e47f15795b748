/*
 * Reads files through FileText line by line and checks the static SplitText on byte arrays. The
 * fixture writes each byte array to a fresh numbered file in a temporary directory, and readAll
 * calls ReadLine until IsEOF. The tests cover the three line-ending kinds, Latin-1 as the default
 * decoding, and behaviour after the end and after Close. They also cover the errors raised for
 * unreadable paths.
 */
#include "core/FileText.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class FileTextTest : public ::testing::Test {
protected:
    FolderItem write(const QByteArray& bytes) {
        const QString path = mDir.filePath(QStringLiteral("text%1.txt").arg(mCount++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile is closed by its destructor when this returns, so its bytes are on disk before
        // FileText opens the path.
        return FolderItem(path);
    }

    QStringList readAll(const FolderItem& item) {
        FileText reader(item);
        QStringList lines;
        while (!reader.IsEOF()) {
            lines.append(reader.ReadLine());
        }
        return lines;
    }

    QTemporaryDir mDir;
    int mCount = 0;
};

} // namespace

TEST_F(FileTextTest, EveryLineEndingSplitsAlike) {
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\nb", {"a", "b"}},       {"a\r\nb", {"a", "b"}},       {"a\rb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}}, {"a\r\n\nb", {"a", "", "b"}}, {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"\n", {"", ""}},           {"\r\r\n", {"", "", ""}},     {"", {}},
    };
    // CR, LF and CR LF each end one line; a final line end leaves an empty last line, while empty
    // text gives none. In \r\r\n the lone CR ends one line and the CR LF another.
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(write(c.bytes)), c.lines) << c.bytes.toHex().toStdString();
    }
}

TEST_F(FileTextTest, BytesAreLatin1UnlessAnEncodingIsGiven) {
    const QByteArray latin1("Caf\xE9\n\xFF\x00z", 8);
    EXPECT_EQ(readAll(write(latin1)),
              QStringList({QString::fromUtf8("Café"), QString::fromUtf8("ÿ") + QChar(0) + "z"}));

    EXPECT_EQ(FileText::SplitText("Caf\xC3\xA9\r\nx", QStringConverter::Utf8),
              QStringList({QString::fromUtf8("Café"), "x"}));
    const QString wide = QString::fromUtf8("ä\r\nb\rc\n");
    const QByteArray utf16(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    EXPECT_EQ(FileText::SplitText(utf16, QStringConverter::Utf16LE),
              QStringList({QString::fromUtf8("ä"), "b", "c", ""}));
}

TEST_F(FileTextTest, ReadsToTheEndAndCloses) {
    FileText reader(write("one\n\ntwo"));
    EXPECT_EQ(reader.ReadLine(), "one");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_FALSE(reader.IsEOF());
    EXPECT_EQ(reader.ReadLine(), "two");
    EXPECT_TRUE(reader.IsEOF());
    // Past the end, ReadLine keeps returning an empty string rather than failing.
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.IsEOF());

    FileText closed(write("a\nb"));
    closed.Close();
    EXPECT_TRUE(closed.IsEOF());
    EXPECT_EQ(closed.ReadLine(), "");
}

TEST_F(FileTextTest, UnreadableFilesRaiseWithTheSystemsErrorNumber) {
    for (const auto& [path, error] :
         {std::pair{mDir.filePath("missing.txt"), ENOENT}, std::pair{mDir.path(), EISDIR}}) {
        try {
            FileText reader{FolderItem(path)};
            ADD_FAILURE() << path.toStdString() << " was read";
        } catch (const IOException& e) {
            EXPECT_EQ(e.errorNumber(), error) << path.toStdString();
        }
    }
    EXPECT_THROW(FileText{FolderItem()}, NilObjectException);
}
