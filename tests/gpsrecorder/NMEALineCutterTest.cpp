#include "gpsrecorder/NMEALineCutter.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

std::vector<QByteArray> cutInChunks(const QByteArray& text, const std::vector<qsizetype>& cuts) {
    NMEALineCutter cutter;
    std::vector<QByteArray> lines;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        cutter.append(QByteArrayView(text).sliced(from, cut - from));
        for (QByteArray& line : cutter.takeLines()) {
            lines.push_back(std::move(line));
        }
        from = cut;
    }
    cutter.append(QByteArrayView(text).sliced(from));
    for (QByteArray& line : cutter.takeLines()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

// Wherever the chunks of the text are cut, a CR LF pair included, the same lines come out.
TEST(NMEALineCutter, GivesTheSameLinesHoweverTheTextIsChunked) {
    const QByteArray text = "$GPGGA,1*00\r\n\r\n$GP\rRMC\n,2*00\r\nunfinished";
    const std::vector<QByteArray> expected{"$GPGGA,1*00", "", "$GP\rRMC\n,2*00"};
    for (qsizetype a = 0; a <= text.size(); ++a) {
        for (qsizetype b = a; b <= text.size(); ++b) {
            EXPECT_EQ(cutInChunks(text, {a, b}), expected) << "cut at " << a << " and " << b;
        }
    }
}

TEST(NMEALineCutter, KeepsTheUnfinishedEndUntilItsLineEnds) {
    NMEALineCutter cutter;
    cutter.append("$GPRMC,1\r");
    EXPECT_TRUE(cutter.takeLines().empty());
    EXPECT_EQ(cutter.unfinished(), QByteArray("$GPRMC,1\r"));
    cutter.append("\n");
    EXPECT_EQ(cutter.takeLines(), std::vector<QByteArray>{"$GPRMC,1"});
    EXPECT_TRUE(cutter.unfinished().isEmpty());
}

// A receiver at the wrong speed sends noise without line ends: the kept end stays bounded, and the next real
// line still comes through.
TEST(NMEALineCutter, CapsTheUnfinishedEnd) {
    NMEALineCutter cutter;
    for (int i = 0; i < 1000; ++i) {
        cutter.append(QByteArray(100, '\xF3'));
        EXPECT_TRUE(cutter.takeLines().empty());
        ASSERT_LE(cutter.unfinished().size(), NMEALineCutter::kMaxUnfinished);
    }
    cutter.append("\r\n$GPGSA,A*00\r\n");
    const std::vector<QByteArray> lines = cutter.takeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], QByteArray("$GPGSA,A*00"));
}
