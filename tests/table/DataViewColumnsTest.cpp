/*
 * Checks how DataViewColumns lays out a table: which columns a set holds, where each starts, how
 * wide it is, and the heights and baselines derived from the fonts. expectAbutting walks the codes
 * in order and requires each left edge to equal the sum of the widths before it, and the total to
 * match GetWidth; the tests call it after changing the set. Expected sizes are recomputed from
 * QFontMetrics using the application font at 10 points, bold for titles and regular for cells.
 * Because of this, the expectations hold whatever the default font is.
 */
#include "table/DataViewColumnCodes.h"
#include "table/DataViewColumns.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace DataViewColumnCodes;

namespace {

// Each column starts where the one before it ends, and the table ends with the last.
void expectAbutting(const DataViewColumns& columns) {
    int32_t x = 0;
    for (int32_t code : columns.Codes()) {
        EXPECT_EQ(columns.ColumnLeft(code), x) << code;
        x += columns.ColumnWidth(code);
    }
    EXPECT_EQ(columns.GetWidth(), x);
}

// Left edges in column order, used to compare a layout before and after a change.
std::vector<int32_t> lefts(const DataViewColumns& columns) {
    std::vector<int32_t> result;
    for (int32_t code : columns.Codes()) {
        result.push_back(columns.ColumnLeft(code));
    }
    return result;
}

} // namespace

TEST(DataViewColumns, DefaultSetAndItsLayout) {
    const DataViewColumns columns;
    EXPECT_EQ(columns.Codes(), (std::vector<int32_t>{kMark, kName, kRotate, kTime, kSpeed, kAccel, kCornering, kTotalG,
                                                     kRPM, kSegmentTime, kSixtyFoot, kMaxAccel, kMaxBraking, kMaxLeft,
                                                     kMaxRight, kMaxRPM}));
    expectAbutting(columns);
    // The marker column is fixed at 24 pixels, and the dial column is at least 34.
    EXPECT_EQ(columns.ColumnWidth(kMark), 24);
    EXPECT_GE(columns.ColumnWidth(kRotate), 34);
    EXPECT_EQ(columns.GetWidth(), columns.ColumnLeft(kMaxRPM) + columns.ColumnWidth(kMaxRPM));

    QFont title = QGuiApplication::font();
    title.setPointSizeF(10.0);
    title.setBold(true);
    QFont text = title;
    text.setBold(false);
    // Title height is the bold font's line height plus 2 pixels above and below. The baseline is 2
    // pixels down plus the ascent.
    EXPECT_EQ(columns.TitleHeight(), QFontMetrics(title).height() + 4);
    EXPECT_EQ(columns.TitleBaseline(), QFontMetrics(title).ascent() + 2);
    // Rows are at least 22 pixels tall so the dial fits.
    EXPECT_EQ(columns.RowHeight(), std::max(columns.TitleHeight(), 22));
    // The row baseline centres the text's ascent. For example, a 22-pixel row with a 13-pixel
    // ascent gives lround(17.5) = 18.
    EXPECT_EQ(columns.RowBaseline(), std::lround((columns.RowHeight() + QFontMetrics(text).ascent()) / 2.0));
    // The name column is as wide as its thirty-digit sample, 3 pixels either side.
    EXPECT_EQ(columns.ColumnWidth(kName),
              static_cast<int32_t>(QFontMetricsF(text).horizontalAdvance(QString(30, u'0'))) + 6);
    // A maximum's sample ("2.000@100.00") is wider than its title.
    EXPECT_EQ(columns.ColumnWidth(kMaxAccel),
              static_cast<int32_t>(QFontMetricsF(text).horizontalAdvance(QStringLiteral("2.000@100.00"))) + 6);
}

TEST(DataViewColumns, BehindColumnComesAndGoesBeforeSixtyFoot) {
    DataViewColumns columns;
    const std::vector<int32_t> before = lefts(columns);
    const int32_t width = columns.GetWidth();
    const int32_t sixtyFoot = columns.ColumnLeft(kSixtyFoot);
    const int32_t mrpm = columns.ColumnLeft(kMaxRPM);

    // The new code goes just before the one named, and that column and every one after it move
    // right by the new width.
    ASSERT_TRUE(columns.InsertColumn(kSixtyFoot, kBehind));
    const int32_t behind = columns.ColumnWidth(kBehind);
    EXPECT_GT(behind, 0);
    EXPECT_EQ(columns.ColumnLeft(kBehind), sixtyFoot);
    EXPECT_EQ(columns.ColumnLeft(kSixtyFoot), sixtyFoot + behind);
    EXPECT_EQ(columns.ColumnLeft(kMaxRPM), mrpm + behind);
    EXPECT_EQ(columns.GetWidth(), width + behind);
    expectAbutting(columns);
    // Inserting a code that is already present fails and changes nothing.
    EXPECT_FALSE(columns.InsertColumn(kSixtyFoot, kBehind));
    EXPECT_EQ(columns.GetWidth(), width + behind);

    ASSERT_TRUE(columns.RemoveColumn(kBehind));
    EXPECT_EQ(lefts(columns), before);
    EXPECT_EQ(columns.GetWidth(), width);
    EXPECT_FALSE(columns.RemoveColumn(kBehind));
    // A code not in the set reads as zero width at the left edge.
    EXPECT_EQ(columns.ColumnLeft(kBehind), 0);
    EXPECT_EQ(columns.ColumnWidth(kBehind), 0);
}

TEST(DataViewColumns, InsertRefusesUnknownCodesAndAppendsAfterAMissingNeighbour) {
    DataViewColumns columns;
    const int32_t width = columns.GetWidth();
    // Codes the class does not know are refused.
    EXPECT_FALSE(columns.InsertColumn(kSixtyFoot, Code("brol")));
    EXPECT_FALSE(columns.InsertColumn(kSixtyFoot, kTime)); // already shown
    EXPECT_EQ(columns.GetWidth(), width);

    // When the named neighbour is not shown, the new column goes at the end, starting at the old
    // total width.
    ASSERT_TRUE(columns.InsertColumn(Code("none"), kBehind));
    EXPECT_EQ(columns.Codes().back(), kBehind);
    EXPECT_EQ(columns.ColumnLeft(kBehind), width);
}

TEST(DataViewColumns, DialColumnKeepsRowsTallEnoughForTheDial) {
    DataViewColumns columns;
    ASSERT_TRUE(columns.RemoveColumn(kRotate));
    // Without the dial column, rows shrink to the title height.
    EXPECT_EQ(columns.RowHeight(), columns.TitleHeight());
    expectAbutting(columns);
    ASSERT_TRUE(columns.InsertColumn(kTime, kRotate));
    EXPECT_EQ(columns.RowHeight(), std::max(columns.TitleHeight(), 22));

    const DataViewColumns noDial({kMark, kName, kTime});
    EXPECT_EQ(noDial.RowHeight(), noDial.TitleHeight());
    EXPECT_EQ(noDial.ColumnWidth(kRotate), 0);
}

TEST(DataViewColumns, ListConstructorLeavesOutUnknownAndRepeatedCodes) {
    // Unknown codes and later repeats are dropped, keeping first-seen order.
    const DataViewColumns columns({kName, Code("brol"), kTime, kName});
    EXPECT_EQ(columns.Codes(), (std::vector<int32_t>{kName, kTime}));
    expectAbutting(columns);
}

TEST(DataViewColumns, CalcHeightCountsNoRowsBelowZero) {
    const DataViewColumns columns;
    EXPECT_EQ(columns.CalcHeight(0), columns.TitleHeight());
    // A negative count is taken as zero rows.
    EXPECT_EQ(columns.CalcHeight(-3), columns.TitleHeight());
    EXPECT_EQ(columns.CalcHeight(2), columns.TitleHeight() + 2 * columns.RowHeight());
}

TEST(DataViewColumns, WidthNeverBelowTheMinimum) {
    // The last argument is the minimum width. setWidth never goes below it but may go above.
    DataViewColumnEntry mark(kMark, 0, 0, QString(), 24);
    mark.setWidth(10);
    EXPECT_EQ(mark.width(), 24);
    mark.setWidth(30);
    EXPECT_EQ(mark.width(), 30);
    // Built with the other constructor, these arguments give centred justification for both title
    // and data.
    const DataViewColumnEntry odd(kTime, 7, -5, QStringLiteral("Time"), QStringLiteral("0"));
    EXPECT_TRUE(odd.isCenterJustified());
    EXPECT_TRUE(odd.isDataCenterJustified());
}

TEST(DataViewColumns, CellFontSizeMovesBaselineAndSampleWidthsOnly) {
    DataViewColumns columns;
    const int32_t titleHeight = columns.TitleHeight();
    const int32_t rowHeight = columns.RowHeight();
    const int32_t baseline = columns.RowBaseline();
    const int32_t name = columns.ColumnWidth(kName); // its sample is wider than its title
    const int32_t mark = columns.ColumnWidth(kMark);

    // Only the cell font grows, to 16 points. Title and row heights stay the same, the row
    // baseline moves down, columns sized from samples widen, and fixed columns keep their width.
    columns.SetTextFont(columns.TextFont(), 16.0F, columns.TextFontBold(), false);
    EXPECT_EQ(columns.TitleHeight(), titleHeight);
    EXPECT_EQ(columns.RowHeight(), rowHeight);
    EXPECT_GT(columns.RowBaseline(), baseline);
    EXPECT_GT(columns.ColumnWidth(kName), name);
    EXPECT_EQ(columns.ColumnWidth(kMark), mark);
    expectAbutting(columns);
}
