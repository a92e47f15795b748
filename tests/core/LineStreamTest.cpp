#include "core/LineStream.h"
#include "core/FileText.h"
#include "platform/LineSplitter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using Rule = LineStream::FinalLineEnd;

QList<QByteArray> readAll(LineStream& lines) {
    QList<QByteArray> read;
    while (!lines.AtEnd()) {
        read << lines.ReadLine().toByteArray();
    }
    EXPECT_TRUE(lines.ReadLine().isEmpty());
    return read;
}

QList<QByteArray> fromDevice(const QByteArray& text, Rule rule) {
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    LineStream lines(device, rule);
    return readAll(lines);
}

// The lines as the whole-text splitters give them: the legacy reader with its empty
// last line after a final line end, and the text stream without.
QList<QByteArray> expected(const QByteArray& text, Rule rule) {
    QList<QByteArray> lines;
    if (rule == Rule::GivesEmptyLine) {
        for (const QString& line : FileText::SplitText(text)) {
            lines << line.toLatin1();
        }
    } else {
        for (QByteArrayView line : splitLines(text)) {
            lines << line.toByteArray();
        }
    }
    return lines;
}

} // namespace

// Line ends that straddle the reading blocks (a CR LF split between two blocks, a CR
// as the last byte of a block) end their lines as they do in a text held whole.
TEST(LineStream, GivesTheLinesOfTheWholeText) {
    const qsizetype block = 64 * 1024;
    QList<QByteArray> texts{"", "a", "a\n", "\n", "\r\n", "a\rb\r\nc\n\nd", "a\r\r\nb\r", "\n\n\r\r"};
    for (const qsizetype at : {block - 1, block, block + 1}) {
        const QByteArray head(at - 1, 'x');
        texts << head + "\r\nnext" << head + "\r\rnext\r" << head + "\n" << head + "\r";
    }
    texts << QByteArray(3 * block + 17, 'y') + "\r\n" + QByteArray(block - 3, 'z');
    for (const QByteArray& text : texts) {
        for (const Rule rule : {Rule::GivesEmptyLine, Rule::GivesNothing}) {
            SCOPED_TRACE(testing::Message() << text.size() << " bytes, rule " << int(rule));
            LineStream inMemory(text, rule);
            EXPECT_EQ(readAll(inMemory), expected(text, rule));
            const QList<QByteArray> streamed = fromDevice(text, rule);
            const QList<QByteArray> whole = expected(text, rule);
            ASSERT_EQ(streamed.size(), whole.size());
            for (qsizetype i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(streamed[i], whole[i].left(LineStream::kLongestLine)) << "line " << i;
            }
        }
    }
}

// A file without line ends is read as one cut line in bounded memory; the lines after
// an overlong one come back whole.
TEST(LineStream, CutsAnOverlongLineAndGoesOn) {
    const QByteArray text = QByteArray(1000, 'a') + "\r\n" + QByteArray(5000, 'b') + "\r\nc";
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    LineStream lines(device, Rule::GivesNothing, 2000);
    EXPECT_EQ(lines.ReadLine(), QByteArray(1000, 'a'));
    EXPECT_FALSE(lines.LastLineCut());
    EXPECT_EQ(lines.ReadLine(), QByteArray(2000, 'b'));
    EXPECT_TRUE(lines.LastLineCut());
    EXPECT_EQ(lines.ReadLine(), "c");
    EXPECT_FALSE(lines.LastLineCut());
    EXPECT_TRUE(lines.AtEnd());
}

// Text in memory is read where it lies: every line is a view into the caller's bytes, so a long file
// loaded whole is never copied a second time (which would also double its memory while it is read).
TEST(LineStream, LinesOfTextInMemoryAreViewsIntoIt) {
    const QByteArray text = "first\r\nsecond\rthird\nlast";
    LineStream lines(text, Rule::GivesEmptyLine);
    while (!lines.AtEnd()) {
        const QByteArrayView line = lines.ReadLine();
        EXPECT_GE(line.data(), text.constData());
        EXPECT_LE(line.data() + line.size(), text.constData() + text.size());
    }
}
