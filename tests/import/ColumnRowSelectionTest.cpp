/*
 * Tests the scrolling grid that shows a delimited file: its drawing area, scroll ranges, size
 * limits, row striping and wheel handling. The Grid fixture fixes the widget size, text size and
 * row height, so that pixel positions and scroll maximums do not depend on the fonts installed.
 * Rendering copies the drawing area into an image, so tests can check colours at exact pixels.
 */
#include "import/widgets/ColumnRowSelection.h"

#include "ImportFixtures.h"

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The two stripe shades that rendering must use.
const QRgb kGrey = qRgb(0xE0, 0xE0, 0xE0);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

// The dialog's grid: a drawing area of 498 x 214.
struct Grid {
    Grid() {
        // A small font, so that the row height does not depend on the fonts installed.
        grid.resize(514, 230);
        grid.SetTextSize(6);
        grid.SetRowHeight(17);
    }
    void show(const QByteArray& bytes) { grid.SetText(ImportFixtures::Parse(bytes)); }
    QImage render() {
        QImage image(grid.FileDisplay()->size(), QImage::Format_RGB32);
        grid.FileDisplay()->render(&image);
        return image;
    }
    ColumnRowSelection grid;
};

QByteArray rows(int count, const QByteArray& line = "a,b") {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += line + '\n';
    }
    return text;
}

TEST(ColumnRowSelection, DrawingAreaAndScrollRanges) {
    Grid g;
    g.show(rows(100));
    EXPECT_EQ(g.grid.FileDisplay()->size(), QSize(498, 214));
    EXPECT_EQ(g.grid.RowHeight(), 17);
    // 214 / 17 gives 13 bands with the last one cut, so 100 rows scroll to 100 - 13 = 87.
    EXPECT_EQ(g.grid.VScroll()->maximum(), 87); // 13 bands, the last cut
    g.show(rows(13));
    // Thirteen rows fit the 13 bands, the cut band included, and need no scrolling.
    EXPECT_EQ(g.grid.VScroll()->maximum(), 0);
    // One or two columns fit without scrolling; ten leave a horizontal maximum of 8.
    for (const auto& [columns, maximum] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{10, 8}}) {
        g.show(rows(3, QByteArray("x,").repeated(columns - 1) + "x"));
        EXPECT_EQ(g.grid.HScroll()->maximum(), maximum) << columns;
    }
}

TEST(ColumnRowSelection, SizeSettersKeepTheirLimits) {
    Grid g;
    g.show(rows(5, "a,b,c"));
    const int32_t width = g.grid.ColumnWidth();
    // Zero and negative minimum widths are ignored and the width stays as it was.
    g.grid.SetMinColWidth(0);
    g.grid.SetMinColWidth(-5);
    EXPECT_EQ(g.grid.ColumnWidth(), width);
    // A minimum of 150 widens the columns, and the horizontal page step follows the columns that
    // fit.
    g.grid.SetMinColWidth(150);
    EXPECT_EQ(g.grid.ColumnWidth(), 150);
    EXPECT_EQ(g.grid.HScroll()->pageStep(), 2);

    g.grid.SetMinRowHeight(16); // never lowers the row height
    EXPECT_EQ(g.grid.RowHeight(), 17);
    // A row height below the minimum is raised to the minimum, 16.
    g.grid.SetRowHeight(3);
    EXPECT_EQ(g.grid.RowHeight(), 16);
    g.grid.SetMinRowHeight(15); // a lower minimum lets the row height follow
    g.grid.SetRowHeight(3);
    EXPECT_EQ(g.grid.RowHeight(), 15);
    // A row height above the drawing height is lowered to 214.
    g.grid.SetRowHeight(1000);
    EXPECT_EQ(g.grid.RowHeight(), 214);
}

TEST(ColumnRowSelection, StripesStayWithTheirRowsAndALastCellTakesTheRest) {
    Grid g;
    g.show(rows(60, "1,2,3,4,5,6,7"));
    // Scrolled by 3 rows, the top row is row 3 and is grey; scrolled by 4, row 4 is white with
    // grey below it. The stripes follow the row index, not the screen position.
    g.grid.VScroll()->setValue(3);
    EXPECT_EQ(g.render().pixel(250, 1), kGrey);
    g.grid.VScroll()->setValue(4);
    QImage image = g.render();
    EXPECT_EQ(image.pixel(250, 1), kWhite);
    EXPECT_EQ(image.pixel(250, 18), kGrey);
    // The column separator is drawn in the other shade.
    const int32_t c = g.grid.ColumnWidth();
    // At the column boundary the separator has the other shade: grey on a white row, white on a
    // grey one.
    EXPECT_EQ(image.pixel(c, 5), kGrey);
    EXPECT_EQ(image.pixel(c, 17 + 5), kWhite);

    // A row of 3 cells scrolled five columns right shows its last cell at the left edge.
    g.show("a,b,XXXXXXXX\n1,2,3,4,5,6,7,8\n");
    g.grid.HScroll()->setValue(5);
    image = g.render();
    bool inkAtLeft = false;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 16; ++y) {
            inkAtLeft = inkAtLeft || qGray(image.pixel(x, y)) < 128;
        }
    }
    EXPECT_TRUE(inkAtLeft);
}

TEST(ColumnRowSelection, WheelStepsScrollOneRowOrColumnEach) {
    Grid g;
    g.show(rows(100, "1,2,3,4,5,6,7,8,9,10"));
    QSignalSpy rowsChanged(&g.grid, &ColumnRowSelection::VScrollChanged);
    auto wheel = [](QWidget* target, QPoint delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    };
    // A notch is 120 units, so -360 is three notches and moves three rows. The same holds over the
    // vertical scroll bar.
    wheel(g.grid.FileDisplay(), QPoint(0, -360)); // three notches towards the user
    EXPECT_EQ(g.grid.VScroll()->value(), 3);
    wheel(g.grid.VScroll(), QPoint(0, -360));
    EXPECT_EQ(g.grid.VScroll()->value(), 6);
    // A sideways wheel over the vertical bar leaves the horizontal scroll at 0.
    wheel(g.grid.VScroll(), QPoint(-120, 0));
    EXPECT_EQ(g.grid.HScroll()->value(), 0);
    // Over the drawing area -240 moves two columns, while the 60 left over vertically, half a
    // notch, moves no row.
    wheel(g.grid.FileDisplay(), QPoint(-240, 60));
    EXPECT_EQ(g.grid.HScroll()->value(), 2);
    EXPECT_EQ(g.grid.VScroll()->value(), 6);
    // Only the two real row moves emit VScrollChanged.
    EXPECT_EQ(rowsChanged.count(), 2);
}

} // namespace
