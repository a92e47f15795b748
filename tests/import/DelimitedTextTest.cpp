/*
 * Tests DelimitedText, which splits delimited bytes into rows of cells, always through the Parse
 * fixture with a comma delimiter. The cases cover quoting and trimming, the kinds of line end, the
 * trailing empty column, empty files, reads outside the grid, Latin-1 decoding, column-width
 * measurement, linear time on long runs, and ReadFile raising IOException.
 */
#include "import/DelimitedText.h"

#include "ImportFixtures.h"
#include "platform/RuntimeException.h"
#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

using ImportFixtures::Parse;

// Collects a row's cells in order, with CellCount as the row's length, so a comparison also
// catches extra or missing cells.
QStringList cellsOf(const DelimitedText& text, int32_t row) {
    QStringList cells;
    for (int32_t column = 0; column < text.CellCount(row); ++column) {
        cells.append(text.GetCell(row, column));
    }
    return cells;
}

// One input line and the cells its first row should give.
struct LineCase {
    QByteArray line;
    QStringList cells;
};

// Lets gtest name a failing case by its raw line.
void PrintTo(const LineCase& lineCase, std::ostream* out) {
    *out << lineCase.line.toStdString();
}

class DelimitedLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DelimitedLine, SplitsQuotesAndTrims) {
    // A second line that ends in a value keeps the trailing empty column rule out of the way.
    const DelimitedText text = Parse(GetParam().line + "\nx");
    EXPECT_EQ(cellsOf(text, 0), GetParam().cells);
}

// Doubled quotes inside a quoted field stay as they are: "a""b",c gives a""b and c. An unclosed
// quote runs to the end of the line: "open,end becomes one cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedLine,
    ::testing::Values(LineCase{"1, 2 ,3", {"1", "2", "3"}}, LineCase{"\t1\t,\t2 ", {"1", "2"}},
                      LineCase{R"("Time, s",RPM)", {"Time, s", "RPM"}},
                      LineCase{R"("a""b",c)", {R"(a""b)", "c"}}, LineCase{R"("""x""",y)", {"x", "y"}},
                      LineCase{R"("open,end)", {"open,end"}}, LineCase{R"(",x",y)", {"", R"(x")", "y"}},
                      LineCase{R"("a" ,b)", {R"(a" ,b)"}}, LineCase{R"(" spaced ",z)", {"spaced", "z"}},
                      // The field is unquoted twice, taking in the next piece the second time.
                      LineCase{R"("" x",b)", {"x,b"}}, LineCase{"", {""}}, LineCase{R"(a,")", {"a", ""}}));

// Each string mixes LF, CRLF and CR, with or without a final end, and must give only rows 0 and 1.
TEST(DelimitedText, LineEndsOfEveryKindGiveTheSameRowsAndAFinalEndMakesNoRow) {
    for (const QByteArray& bytes :
         {QByteArray("a,1\nb,2\n"), QByteArray("a,1\r\nb,2\r\n"), QByteArray("a,1\rb,2\r"),
          QByteArray("a,1\r\nb,2"), QByteArray("a,1\rb,2\n")}) {
        const DelimitedText text = Parse(bytes);
        EXPECT_EQ(text.LastRow(), 1) << bytes.toStdString();
        EXPECT_EQ(cellsOf(text, 1), QStringList({"b", "2"})) << bytes.toStdString();
    }
    // A blank line inside the file is a row.
    EXPECT_EQ(Parse("a\n\nb\n").LastRow(), 2);
}

// In "t,x,\n1,\n2,3,\n" the three-cell rows lose their empty last cell, which gives MaxColumns 2,
// while "1," keeps its empty second cell.
TEST(DelimitedText, TrailingEmptyColumnLeavesOnlyTheLongestRows) {
    const DelimitedText text = Parse("t,x,\n1,\n2,3,\n");
    EXPECT_EQ(text.MaxColumns(), 2);
    EXPECT_EQ(cellsOf(text, 0), QStringList({"t", "x"}));
    EXPECT_EQ(cellsOf(text, 1), QStringList({"1", ""}));
    EXPECT_EQ(cellsOf(text, 2), QStringList({"2", "3"}));

    // One line that ends in a value keeps every empty last cell.
    EXPECT_EQ(Parse("a,\nb,c").MaxColumns(), 2);
    EXPECT_EQ(Parse("a,\nb,c").CellCount(0), 2);
}

// An empty file has LastRow -1, and lines of only whitespace are rows that hold no cells.
TEST(DelimitedText, EmptyAndBlankFiles) {
    const DelimitedText empty = Parse("");
    EXPECT_EQ(empty.LastRow(), -1);
    EXPECT_EQ(empty.MaxColumns(), 0);

    const DelimitedText blank = Parse("\n  \n\t\n");
    EXPECT_EQ(blank.LastRow(), 2);
    EXPECT_EQ(blank.MaxColumns(), 0);
    EXPECT_EQ(blank.CellCount(1), 0);
}

// Reads before the first row, past the last row, at a negative column or past a short row all give
// an empty string.
TEST(DelimitedText, CellsOutsideTheFileAreEmpty) {
    const DelimitedText text = Parse("a,b,c\nd\n");
    EXPECT_EQ(text.MaxColumns(), 3);
    EXPECT_EQ(text.LastRow(), 1);
    EXPECT_EQ(text.GetCell(1, 2), "");
    EXPECT_EQ(text.GetCell(-1, 0), "");
    EXPECT_EQ(text.GetCell(2, 0), "");
    EXPECT_EQ(text.GetCell(0, -1), "");
    EXPECT_EQ(text.GetCell(0, 2), "c");
}

TEST(DelimitedText, BytesAreLatin1AndNulIsKept) {
    // The explicit length 6 keeps the NUL byte. Byte 0xE9 must decode as é.
    const DelimitedText text = Parse(QByteArray("\xe9t\xe9,\0x", 6));
    EXPECT_EQ(text.GetCell(0, 0), QString::fromUtf8("été"));
    EXPECT_EQ(text.CellBytes(0, 1), QByteArray("\0x", 2));
}

TEST(DelimitedText, ColumnWidthIsTheWidestCellButALastPlusFiveWithinItsLimits) {
    DelimitedText::CharAdvances sixEach;
    sixEach.fill(6.0f);
    // Each character is 6 units wide, and the last column is never measured.
    const DelimitedText text = Parse("1234,12,a very long last cell\n123456789,1\n");
    // "123456789" is the widest measured cell: 54 + 5.
    EXPECT_EQ(text.ColumnWidth(sixEach, 498, 1), 59);
    // A limit of 40 caps the 59 at 40.
    EXPECT_EQ(text.ColumnWidth(sixEach, 40, 1), 40);
    // A floor of 127 lifts the 59 to 127.
    EXPECT_EQ(text.ColumnWidth(sixEach, 40, 127), 127);
    EXPECT_EQ(Parse("only,\none,\n").ColumnWidth(sixEach, 498, 1), 1); // one column: nothing measured
    DelimitedText::CharAdvances fractional;
    fractional.fill(2.7f);
    EXPECT_EQ(Parse("abc,d").ColumnWidth(fractional, 498, 1), 13); // 8.1 + 5, truncated
}

TEST(DelimitedText, LongRunsOfQuotesAndDelimitersTakeLinearTime) {
    // Each pass over a quoted field takes two quotes off; done by copying, a million would take hours.
    const DelimitedText quotes = Parse(QByteArray(1000001, '"') + ",x");
    EXPECT_EQ(quotes.GetCell(0, 0), "");
    EXPECT_EQ(quotes.GetCell(0, 1), "x");
    // An unclosed quote before a million commas stays one cell of 1,000,001 bytes: the leading
    // quote is dropped and everything after it is kept.
    const DelimitedText commas = Parse("\"a" + QByteArray(1000000, ','));
    EXPECT_EQ(commas.CellCount(0), 1);
    EXPECT_EQ(commas.CellBytes(0, 0).size(), 1000001);
}

// Both a missing file and a folder path must raise IOException.
TEST(DelimitedText, UnreadableFileRaises) {
    QTemporaryDir folder;
    EXPECT_THROW(DelimitedText::ReadFile(FolderItem(folder.filePath("gone.csv")), ","), IOException);
    EXPECT_THROW(DelimitedText::ReadFile(FolderItem(folder.path()), ","), IOException);
}

} // namespace
