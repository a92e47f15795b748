/*
 * Checks how a header block becomes a file name and path: the two name fields joined by a space,
 * unsafe characters replaced or removed, and year and month folders added when files are kept
 * organized.
 */
#include "download/GTPRRSessionNaming.h"
#include "fixtures/GrrFixture.h"
#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds a real header through GrrSession, so only the names, the month and the year vary.
QByteArray header(const QByteArray& name, const QByteArray& secondName, uint8_t month, uint8_t year) {
    GrrSession s;
    s.name = name;
    s.secondName = secondName;
    s.month = month;
    s.yearSince2000 = year;
    return s.headerBlock();
}

TEST(GTPRRSessionNamingTest, NamesAndFolders) {
    struct Case {
        QByteArray name;
        QByteArray second;
        bool organized;
        QString expected;
    };
    // Here '/' is dropped, while ':', tab and the bytes 0x01 and 0xFF become '_'. Empty names
    // still give the space, and year 7 with month 3 become the folders 2007/03.
    const Case cases[] = {
        {"Test 1", "Day:2", true, "/F/2007/03/Test 1 Day_2.grr"},
        {"Test 1", "Day:2", false, "/F/Test 1 Day_2.grr"},
        {"A/B", "C/D", false, "/F/AB CD.grr"},
        {"", "", false, "/F/ .grr"},
        {"Tab\there", "\x01\xff", false, "/F/Tab_here __.grr"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GTPRRSessionNaming::FilePath("/F", header(c.name, c.second, 3, 7), c.organized, ".grr"),
                  c.expected);
    }
}

// A header without terminators: each text ends at its field, never past the block.
TEST(GTPRRSessionNamingTest, UnterminatedTextsStopAtTheirFields) {
    // In a block of 'x', setting byte 63 to 12 and byte 65 to 255 gives the folders 2255/12, and
    // the names stop after 34 and 16 characters.
    QByteArray block(259, 'x');
    block[63] = 12;
    block[65] = char(255);
    EXPECT_EQ(GTPRRSessionNaming::FileName(block, ".grr"),
              QString(34, 'x') + ' ' + QString(16, 'x') + ".grr");
    EXPECT_EQ(GTPRRSessionNaming::FilePath("/F", block, true, ".grr").section('/', 0, 3), "/F/2255/12");
    // FieldText starts at offset 1 and stops at the end of the bytes, even though 50 were allowed.
    EXPECT_EQ(GTPRRSessionNaming::FieldText(QByteArray("abc"), 1, 50), "bc");
}

} // namespace
