#include "core/ByteScan.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The byte-at-a-time answers the eight-at-a-time searches must give.
qsizetype plainLineEnd(const QByteArray& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            return i;
        }
    }
    return text.size();
}

std::vector<qsizetype> plainPositions(const QByteArray& text, char c) {
    std::vector<qsizetype> positions;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == c) {
            positions.push_back(i);
        }
    }
    return positions;
}

// Every start position of texts whose matches fall inside, across and after the eight-byte
// words, next to bytes that differ from a match only in their high bit or by one.
TEST(ByteScanTest, FindsWhatAByteByByteSearchFinds) {
    const QByteArray texts[] = {
        "",
        "\n",
        "abc",
        "$GPRMC,1,2*00\r\n$GPGGA,,,,*11\rlone cr\nlone lf",
        QByteArray("\x8a\x8d\x0b\x0c\x09\xac,,\x00,\x00\r", 13),
        QByteArray(17, ',') + "x" + QByteArray(9, '\n'),
        QByteArray(40, 'a') + ",\r" + QByteArray(7, 'b') + "\n,",
    };
    for (const QByteArray& text : texts) {
        for (qsizetype from = 0; from <= text.size(); ++from) {
            EXPECT_EQ(ByteScan::FindLineEnd(text, from), plainLineEnd(text, from))
                << text.toHex().constData();
        }
        for (const char c : {',', '\n', '\0'}) {
            std::vector<qsizetype> found;
            ByteScan::ForEach(text, c, [&](qsizetype position) { found.push_back(position); });
            EXPECT_EQ(found, plainPositions(text, c)) << text.toHex().constData() << " " << int(c);
        }
    }
}

} // namespace
