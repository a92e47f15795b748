/*
 * Paints DataViewColumns into an image and checks single pixels. The tests cover the current-row
 * marker, the dial, grid lines under a horizontal draw offset, where cell text lands and where it
 * is cut, and that the painter's state is restored. draw fills the image with a colour the table
 * never paints, so untouched pixels can be recognised, and sets a red pen so that isText can tell
 * text from grid and background. The image is 20 pixels wider and 10 taller than the table, so
 * anything drawn past the table's edges would show. textExtent scans a cell for text pixels and
 * returns the first and last x, or -1 for both when there are none.
 */
#include "table/DataViewColumnCodes.h"
#include "table/DataViewColumns.h"
#include "table/DataViewEntry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace DataViewColumnCodes;

namespace {

const QColor kUntouched(0xFF, 0x00, 0xFF);
const QColor kText(0xFF, 0x00, 0x00); // the painter's foreground when the table is drawn
const QRgb kGrid = qRgb(0x80, 0x80, 0x80);

bool isText(QRgb pixel) {
    // Red must exceed both green and blue by more than 60, so grey grid lines and the white
    // background never count as text.
    return qRed(pixel) > qGreen(pixel) + 60 && qRed(pixel) > qBlue(pixel) + 60;
}

struct Drawn {
    QImage image;
    int32_t rowTop(int32_t row) const { return titleHeight + row * rowHeight; }
    int32_t titleHeight = 0;
    int32_t rowHeight = 0;
};

Drawn draw(const DataViewColumns& columns, const std::vector<DataViewEntry>& rows, int32_t drawOffset = 0,
           int32_t currentRow = 0, bool enabled = true) {
    // The extra margin around the table lets a test see whether anything was drawn outside it.
    Drawn drawn{QImage(columns.GetWidth() + 20, columns.CalcHeight(static_cast<int32_t>(rows.size())) + 10,
                       QImage::Format_RGB32),
                columns.TitleHeight(), columns.RowHeight()};
    drawn.image.fill(kUntouched);
    QPainter g(&drawn.image);
    g.setPen(kText);
    // Every row gets a start angle of 0.
    columns.DrawTo(g, rows, drawOffset, currentRow, std::vector<double>(rows.size(), 0.0), enabled);
    return drawn;
}

std::vector<DataViewEntry> threeRows() {
    return {DataViewEntry(QStringLiteral("First")), DataViewEntry(QStringLiteral("Second")),
            DataViewEntry(QStringLiteral("Third"))};
}

// The horizontal extent of the text drawn in one cell.
std::pair<int, int> textExtent(const Drawn& drawn, int32_t left, int32_t width, int32_t row) {
    int first = -1;
    int last = -1;
    for (int x = left; x < left + width; ++x) {
        // Starts one pixel below the row's top, skipping the row's top line.
        for (int y = drawn.rowTop(row) + 1; y < drawn.rowTop(row) + drawn.rowHeight; ++y) {
            if (isText(drawn.image.pixel(x, y))) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    return {first, last};
}

QImage dial(int width, int height, double degrees, bool enabled) {
    // The dial box is placed at (10, 10) in a white 60x60 image, so every expected position is
    // offset by 10.
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    DataViewColumns::DrawAngleControl(g, 10, 10, width, height, degrees, enabled);
    return image;
}

} // namespace

TEST(DataViewDrawing, MarkerShowsWhichRowIsCurrent) {
    const DataViewColumns columns;
    ASSERT_EQ(columns.ColumnWidth(kMark), 24);
    // The offset that centres a 12-pixel marker in a row, rounding up: a 22-pixel row gives (22 -
    // 12 + 1) / 2 = 5.
    const int32_t my = (columns.RowHeight() - 12 + 1) / 2;
    // -1 leaves no row current, so every marker is drawn in the non-current colours.
    for (int32_t current : {1, -1}) {
        const Drawn drawn = draw(columns, threeRows(), 0, current);
        for (int32_t row = 0; row < 3; ++row) {
            const int32_t centreY = drawn.rowTop(row) + my + 6;
            const bool isCurrent = row == current;
            // A 12-pixel ring at x 6 around an 8-pixel centre at x 8.
            EXPECT_EQ(drawn.image.pixel(12, centreY), isCurrent ? qRgb(0xFF, 0xFF, 0x40) : qRgb(0x80, 0xFF, 0x80))
                << current << " " << row;
            // x 7 is on the ring, outside the centre, and x 3 is outside the ring on the white
            // background.
            EXPECT_EQ(drawn.image.pixel(7, centreY), isCurrent ? qRgb(0, 0, 0) : qRgb(0x20, 0x20, 0x20));
            EXPECT_EQ(drawn.image.pixel(3, centreY), qRgb(0xFF, 0xFF, 0xFF));
        }
    }
}

TEST(DataViewDrawing, DialKnobFollowsTheAngleClockwiseFromTop) {
    const struct {
        int width, height;
        double degrees;
        int knobX, knobY; // top-left of the 3-pixel knob, from the box's corner
    } cases[] = {
        {28, 16, 0, 13, 2}, {28, 16, 90, 18, 7}, {28, 16, 180, 13, 12}, {28, 16, -90, 8, 7}, {20, 30, 0, 8, 6},
    };
    // In the 28x16 box, the knob's centre lies 5 pixels from the disc's centre (14, 8): up at 0
    // degrees, right at 90, down at 180 and left at -90.
    for (const auto& c : cases) {
        const QImage image = dial(c.width, c.height, c.degrees, true);
        // Reads the knob's middle pixel, one in from its top-left corner.
        EXPECT_EQ(image.pixel(10 + c.knobX + 1, 10 + c.knobY + 1), qRgb(0, 0, 0)) << c.width << " " << c.degrees;
    }
    // The disc: 16 pixels at (6, 0) in the wide box, 20 pixels at (0, 5) in the tall one.
    const QImage wide = dial(28, 16, 0, true);
    // Inside the disc is light grey; outside it the box stays white.
    EXPECT_EQ(wide.pixel(10 + 14, 10 + 12), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(wide.pixel(10 + 4, 10 + 8), qRgb(0xFF, 0xFF, 0xFF));
    const QImage tall = dial(20, 30, 0, true);
    EXPECT_EQ(tall.pixel(10 + 10, 10 + 22), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(tall.pixel(10 + 10, 10 + 3), qRgb(0xFF, 0xFF, 0xFF));
    // A disabled dial paints its knob mid grey rather than black.
    EXPECT_EQ(dial(28, 16, 0, false).pixel(10 + 14, 10 + 3), qRgb(0x80, 0x80, 0x80));
}

TEST(DataViewDrawing, GridAndBackgroundFollowTheDrawOffset) {
    const DataViewColumns columns;
    const int32_t rotn = columns.ColumnLeft(kRotate);

    const Drawn titleOnly = draw(columns, {});
    // With no rows, the title's grid line is drawn but nothing below the title is.
    EXPECT_EQ(titleOnly.image.pixel(rotn, 1), kGrid);
    EXPECT_EQ(titleOnly.image.pixel(rotn + 2, titleOnly.titleHeight), kUntouched.rgb()); // no row line, no rows

    const Drawn left = draw(columns, threeRows(), 40);
    // An offset of 40 shifts the whole table 40 pixels to the left.
    EXPECT_EQ(left.image.pixel(rotn - 40, 1), kGrid);
    EXPECT_NE(left.image.pixel(rotn, 1), kGrid);
    // Row lines run from the picture's left edge to the table's full width, even when the table is
    // shifted.
    EXPECT_EQ(left.image.pixel(0, left.rowTop(1)), kGrid); // row lines start at the picture's edge
    EXPECT_EQ(left.image.pixel(columns.GetWidth() - 1, left.rowTop(1)), kGrid);

    const Drawn right = draw(columns, threeRows(), -10);
    // A negative offset shifts the table right, so the first 10 pixels stay untouched and the
    // table starts at x 10.
    EXPECT_EQ(right.image.pixel(5, 1), kUntouched.rgb());
    EXPECT_EQ(right.image.pixel(10, 1), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(right.image.pixel(5, right.rowTop(1)), kUntouched.rgb());
    EXPECT_EQ(right.image.pixel(11, right.rowTop(1)), kGrid);
    EXPECT_EQ(right.image.pixel(rotn + 10, 1), kGrid);
}

TEST(DataViewDrawing, CellTextsFollowTheirJustification) {
    const DataViewColumns columns;
    std::vector<DataViewEntry> rows = threeRows();
    rows[0].SetTime(7);                // right
    rows[0].SetSixtyFoot(2.1, 38.25); // centre
    const Drawn drawn = draw(columns, rows);

    const auto [nameFirst, nameLast] = textExtent(drawn, columns.ColumnLeft(kName), columns.ColumnWidth(kName), 0);
    // Left-justified text starts 6 to 8 pixels into its column.
    EXPECT_GE(nameFirst, columns.ColumnLeft(kName) + 6);
    EXPECT_LE(nameFirst, columns.ColumnLeft(kName) + 8);

    const int32_t timeRight = columns.ColumnLeft(kTime) + columns.ColumnWidth(kTime);
    const auto [timeFirst, timeLast] = textExtent(drawn, columns.ColumnLeft(kTime), columns.ColumnWidth(kTime), 0);
    // Right-justified text ends 4 to 6 pixels before the column's right edge.
    EXPECT_GE(timeLast, timeRight - 6);
    EXPECT_LE(timeLast, timeRight - 4);

    const int32_t sixtyLeft = columns.ColumnLeft(kSixtyFoot);
    const int32_t sixtyRight = sixtyLeft + columns.ColumnWidth(kSixtyFoot);
    const auto [sixtyFirst, sixtyLast] = textExtent(drawn, sixtyLeft, columns.ColumnWidth(kSixtyFoot), 0);
    // Centred text leaves left and right margins within 3 pixels of each other.
    EXPECT_NEAR(sixtyFirst - sixtyLeft, sixtyRight - 1 - sixtyLast, 3);

    // Cells left empty draw nothing.
    EXPECT_EQ(textExtent(drawn, columns.ColumnLeft(kTime), columns.ColumnWidth(kTime), 1).first, -1);
}

TEST(DataViewDrawing, TooLongTextIsShortenedToItsColumn) {
    const DataViewColumns columns;
    // Two hundred W's are far wider than the name column.
    std::vector<DataViewEntry> rows{DataViewEntry(QString(200, u'W'))};
    const Drawn drawn = draw(columns, rows);
    EXPECT_GT(textExtent(drawn, columns.ColumnLeft(kName), columns.ColumnWidth(kName), 0).second, 0);
    // No text pixel reaches any column from the dial onward, so the long name is cut at the edge
    // of its own column.
    const auto [first, last] = textExtent(drawn, columns.ColumnLeft(kRotate), columns.GetWidth() - columns.ColumnLeft(kRotate), 0);
    EXPECT_EQ(first, -1) << last;
}

TEST(DataViewDrawing, LeavesThePainterAsItFoundIt) {
    const DataViewColumns columns;
    QImage image(columns.GetWidth(), columns.CalcHeight(3), QImage::Format_RGB32);
    QPainter g(&image);
    QFont font(QStringLiteral("Serif"));
    font.setPointSize(23);
    g.setFont(font);
    g.setPen(QColor(0x12, 0x34, 0x56));
    // Whatever fonts and pens DrawTo uses, the painter must hold the caller's font and pen colour
    // after it returns.
    columns.DrawTo(g, threeRows(), 0, 0, {0.0, 1.0, 2.0}, true);
    EXPECT_EQ(g.font(), font);
    EXPECT_EQ(g.pen().color(), QColor(0x12, 0x34, 0x56));
}
