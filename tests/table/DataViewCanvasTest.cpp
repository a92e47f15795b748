/*
 * Drives DataViewCanvas through its public calls and through mouse, wheel and paint events built
 * in the test, then checks what the table reports back. RecordingOwner acts as the table's
 * ShownSessions. It registers itself with SetSessions, answers the table's queries about sessions,
 * angles and the current row, and appends each signal the table emits to public members that the
 * tests read. The fixture builds the table first and the owner second, so the owner's constructor
 * connects to a finished table. addRows then sizes the widget to its contents so that pointer
 * positions fall inside it, and the geometry helpers derive dial centres and name cells from the
 * table's own column layout rather than from fixed pixels.
 */
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"

#include "analysis/ShownSessions.h"
#include "platform/RuntimeException.h"
#include "support/GTestPrinters.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace DataViewColumnCodes;

namespace {

// The sessions the table reads, answered as the session window does, and a record of what the table tells.
class RecordingOwner : public ShownSessions {
public:
    // Connects before any row exists, so every content size change is seen. Each one records
    // CountRows at the moment of the signal, which is how the tests tell whether the signal came
    // before or after a row was added or removed.
    explicit RecordingOwner(DataViewCanvas& table) : mTable(table) {
        table.SetSessions(this);
        QObject::connect(&table, &DataViewCanvas::ContentSizeChanged,
                         [this] { rowsAtContentSizeChange.push_back(mTable.CountRows()); });
        QObject::connect(&table, &DataViewCanvas::RowPressed,
                         [this](int row) { currentRowChanges.push_back(row); });
        QObject::connect(&table, &DataViewCanvas::StartAngleTurned, [this](int row, double degrees) {
            angleChanges.emplace_back(row, degrees);
            // The signal carries degrees, but StartAngle answers from this map in radians (degrees
            // times pi/180), so 90 degrees is stored as about 1.5708.
            startAngles[row] = degrees * 0.017453292519943;
        });
        QObject::connect(&table, &DataViewCanvas::WheelTurned, [this](int deltaX, int deltaY) {
            wheel = {deltaX, deltaY};
        });
    }

    // A negative sessions follows the table's own row count. Setting it to a number lets a test
    // give the owner fewer sessions than the table has rows.
    int32_t Count() const override { return sessions < 0 ? mTable.CountRows() : sessions; }
    int32_t CurrentIndex() const override { return currentRow; }
    std::shared_ptr<SessionEntry> Session(int32_t) const override { return nullptr; }
    double PlaybackTime() const override { return 0.0; }
    double EndTime() const override { return 0.0; }
    // Throws for a row at or past Count, as an owner with no such session would. Rows that were
    // never turned answer 0. Negative rows are not checked.
    double StartAngle(int32_t row) const override {
        if (row >= Count()) {
            throw OutOfBoundsException(QStringLiteral("No session %1").arg(row));
        }
        const auto angle = startAngles.find(row);
        return angle == startAngles.end() ? 0.0 : angle->second;
    }

    int32_t currentRow = 0;
    int32_t sessions = -1; // as many as the table has rows
    std::vector<int32_t> rowsAtContentSizeChange;
    std::vector<int32_t> currentRowChanges;
    std::vector<std::pair<int32_t, double>> angleChanges;
    std::map<int32_t, double> startAngles;
    // Holds the last WheelTurned deltas; each event overwrites the previous pair.
    std::pair<int32_t, int32_t> wheel;

private:
    DataViewCanvas& mTable;
};

// Delivers a mouse event synchronously at a point in widget coordinates. Moves carry no button of
// their own, while presses and releases name the left button. held is the set of buttons down
// after the event, so a release passes none.
void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}
void press(QWidget& w, QPoint at) {
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
void drag(QWidget& w, QPoint at) {
    send(w, QEvent::MouseMove, at, Qt::LeftButton);
}
void release(QWidget& w, QPoint at) {
    send(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Collects the rectangles that the table asks to repaint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    // Unites each paint's region into painted and returns false, so the table still paints as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted |= static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    QRegion painted;
};

class DataViewCanvasTest : public ::testing::Test {
protected:
    // Names rows Run 1, Run 2 and so on, continuing from the current count. It then resizes the
    // widget to the full image width and to the title plus all rows, so every cell lies inside the
    // widget.
    void addRows(int count) {
        for (int i = 0; i < count; ++i) {
            table.AddRow(QStringLiteral("Run %1").arg(table.CountRows() + 1));
        }
        table.resize(table.ImageWidth(), table.Columns().CalcHeight(table.CountRows()));
    }
    // The centre of a row's dial, in table coordinates.
    QPoint dialCentre(int32_t row) const {
        // The dial is drawn 3 pixels in from each side of its cell, so its box is 6 pixels
        // narrower and shorter than the cell.
        const int32_t left = table.Columns().ColumnLeft(kRotate) + 3;
        const int32_t width = table.Columns().ColumnWidth(kRotate) - 6;
        const int32_t top = table.TitleHeight() + row * table.RowHeight() + 3;
        return {left + width / 2, top + (table.RowHeight() - 6) / 2};
    }
    QPoint nameCell(int32_t row) const {
        // Ten pixels into the name column and 5 below the row's top: well inside the row and away
        // from any dial.
        return {table.Columns().ColumnLeft(kName) + 10, table.TitleHeight() + row * table.RowHeight() + 5};
    }
    // Shows the table and lets it paint once, so that later paints show only what was asked.
    void showPainted() {
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        // Lets the first full paint happen here, so a PaintRecorder installed afterwards sees only
        // the repaints the test causes.
        QApplication::processEvents();
    }

    DataViewCanvas table;
    // Declared after table so that table is already built when the owner's constructor calls
    // SetSessions and connects to it.
    RecordingOwner owner{table};
};

} // namespace

TEST_F(DataViewCanvasTest, BehindColumnIsShownWhileTwoOrMoreRowsAre) {
    addRows(1);
    const int32_t oneRowWidth = table.ImageWidth();
    table.SetBehind(0, 1.2344); // kept until the column shows
    // With one row the Behind column has no width, though the value set above is kept in the row.
    EXPECT_EQ(table.Columns().ColumnWidth(kBehind), 0);
    EXPECT_TRUE(owner.rowsAtContentSizeChange.empty());

    addRows(2);
    // Told once, by the second row, before that row is in the table.
    EXPECT_EQ(owner.rowsAtContentSizeChange, std::vector<int32_t>{1});
    EXPECT_EQ(table.Columns().ColumnLeft(kBehind) + table.Columns().ColumnWidth(kBehind),
              table.Columns().ColumnLeft(kSixtyFoot));
    // The image widens by exactly the Behind column; every other column keeps its width.
    EXPECT_EQ(table.ImageWidth(), oneRowWidth + table.Columns().ColumnWidth(kBehind));
    // The value set while the column was hidden now shows.
    EXPECT_EQ(table.CellText(0, kBehind), "1.235");

    // Two rows remain, so the column stays and no size change is told.
    table.RemoveRow(2);
    EXPECT_EQ(owner.rowsAtContentSizeChange.size(), 1U);
    table.RemoveRow(0);
    // Removing row 0 leaves one row, so the column goes. The signal comes after the row is gone,
    // so 1 is recorded again.
    EXPECT_EQ(owner.rowsAtContentSizeChange, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(table.Columns().ColumnWidth(kBehind), 0);
    EXPECT_EQ(table.ImageWidth(), oneRowWidth);
    // The remaining row is the old row 1: rows shift up when one before them is removed.
    EXPECT_EQ(table.CellText(0, kName), "Run 2");
    // Going from one row to none tells nothing, just as adding the first row told nothing.
    table.RemoveRow(0);
    EXPECT_EQ(table.CountRows(), 0);
    EXPECT_EQ(owner.rowsAtContentSizeChange.size(), 2U);
}

TEST_F(DataViewCanvasTest, DialAngleIsThePointersDirectionClockwiseFromUp) {
    addRows(1);
    const struct {
        int dx, dy; // from the dial's centre, on the screen (down is positive)
        double degrees;
    } cases[] = {{5, 0, 90},  {0, 0, 90},    {-5, 0, 270}, {0, -5, 0},
                 {0, 5, 180}, {-5, -5, -45}, {-5, 5, 225}, {3, -6, 26.565051177077986}};
    // Each case presses and releases at an offset from the dial centre. For (3, -6), the point is
    // 3 right of straight up over 6, giving atan(3/6), about 26.565 degrees. Straight left reads
    // 270 but up-left reads -45, and a press exactly on the centre reads 90.
    for (const auto& c : cases) {
        owner.angleChanges.clear();
        const QPoint at = dialCentre(0) + QPoint(c.dx, c.dy);
        press(table, at);
        release(table, at);
        // Both the press and the release report the angle, hence two changes; only the first one
        // is checked.
        ASSERT_EQ(owner.angleChanges.size(), 2U) << c.dx << "," << c.dy;
        EXPECT_EQ(owner.angleChanges[0].first, 0);
        EXPECT_DOUBLE_EQ(owner.angleChanges[0].second, c.degrees) << c.dx << "," << c.dy;
    }
    // Presses on a dial turn it without reporting a row.
    EXPECT_TRUE(owner.currentRowChanges.empty());
}

TEST_F(DataViewCanvasTest, DragKeepsTurningThePressedDialWhereverThePointerGoes) {
    addRows(3);
    const QPoint centre = dialCentre(1);
    // Pressing 4 pixels above the centre starts the turn on row 1 at 0 degrees.
    press(table, centre + QPoint(0, -4));
    drag(table, dialCentre(0));                        // over row 0's dial: straight up from row 1's
    drag(table, QPoint(centre.x(), 2));                // over the title row
    drag(table, QPoint(centre.x() + 900, centre.y())); // outside the control, to the right
    release(table, centre + QPoint(-40, 40));          // down and to the left
    // Every move goes to row 1's dial and is measured from row 1's centre. Row 0's dial and the
    // title are straight up (0), the far right is 90, and down-left is 225.
    const std::vector<std::pair<int32_t, double>> expected{{1, 0}, {1, 0}, {1, 0}, {1, 90}, {1, 225}};
    EXPECT_EQ(owner.angleChanges, expected);
    EXPECT_TRUE(owner.currentRowChanges.empty());

    // The release ended the turning: the next drag of a new press on a name reports rows again.
    press(table, nameCell(2));
    drag(table, dialCentre(0));
    EXPECT_EQ(owner.angleChanges.size(), expected.size());
    // The press on row 2 and the drag over row 0's dial each report a row. No angle changes,
    // because the press did not start on a dial.
    EXPECT_EQ(owner.currentRowChanges, (std::vector<int32_t>{2, 0}));
}

TEST_F(DataViewCanvasTest, PressesOutsideTheDialsReportRows) {
    addRows(3);
    press(table, QPoint(dialCentre(0).x(), 2)); // over the "Rotate" title
    release(table, QPoint(dialCentre(0).x(), 2));
    EXPECT_TRUE(owner.angleChanges.empty());
    // The title row is neither a data row nor a dial, so nothing is reported.
    EXPECT_TRUE(owner.currentRowChanges.empty());

    press(table, nameCell(2));
    drag(table, nameCell(0));
    drag(table, nameCell(0));
    drag(table, QPoint(10, table.Columns().CalcHeight(3) + 5)); // below the last row
    release(table, nameCell(1));
    // Press on 2, two drags on 0, release on 1. The move below the last row adds nothing, and a
    // repeated row is reported again rather than dropped.
    EXPECT_EQ(owner.currentRowChanges, (std::vector<int32_t>{2, 0, 0, 1}));
    EXPECT_TRUE(owner.angleChanges.empty());
}

TEST(DataViewCanvas, TableWithoutDialColumnReportsEveryPressOnARow) {
    DataViewCanvas table({kMark, kName, kTime});
    RecordingOwner owner(table);
    table.AddRow(QStringLiteral("Run"));
    // Without the dial column, rows are only as tall as the title.
    EXPECT_EQ(table.RowHeight(), table.TitleHeight());
    // The first pixel of row 0, at the left edge.
    press(table, QPoint(0, table.TitleHeight()));
    release(table, QPoint(0, table.TitleHeight()));
    // Both the press and the release report the row, since there is no dial to take the press.
    EXPECT_EQ(owner.currentRowChanges, (std::vector<int32_t>{0, 0}));
    EXPECT_TRUE(owner.angleChanges.empty());
}

TEST_F(DataViewCanvasTest, ScrolledTableTakesPointerAndRepaintsInScrolledPlaces) {
    addRows(2);
    // Scrolled 100 pixels: content shows 100 pixels to the left of its table position.
    table.SetScrollOffset(100);
    showPainted();
    PaintRecorder recorder(table);
    const int32_t th = table.TitleHeight();
    const int32_t rh = table.RowHeight();
    const DataViewColumns& columns = table.Columns();

    table.SetTime(1, 12.5);
    QApplication::processEvents();
    // Setting row 1's time repaints only that cell, shifted left by the scroll offset.
    EXPECT_EQ(recorder.painted,
              QRegion(columns.ColumnLeft(kTime) - 100, th + rh, columns.ColumnWidth(kTime), rh));

    recorder.painted = QRegion();
    table.RefreshColumn(kSixtyFoot);
    QApplication::processEvents();
    // Refreshing a column repaints it from below the title down to the widget's bottom.
    EXPECT_EQ(recorder.painted, QRegion(columns.ColumnLeft(kSixtyFoot) - 100, th,
                                        columns.ColumnWidth(kSixtyFoot), table.height() - th));

    // The pointer is taken in table coordinates: the dial shows 100 pixels left of its place.
    recorder.painted = QRegion();
    press(table, dialCentre(1) - QPoint(100, 0) + QPoint(4, 0));
    QApplication::processEvents();
    // Four pixels right of the shown centre of row 1's dial reads as 90 degrees.
    ASSERT_EQ(owner.angleChanges, (std::vector<std::pair<int32_t, double>>{{1, 90}}));
    const int32_t dialLeft = columns.ColumnLeft(kRotate) + 3;
    // The dial's repaint is checked only when the shifted dial still starts inside the widget.
    if (dialLeft - 100 >= 0) {
        EXPECT_EQ(recorder.painted,
                  QRegion(dialLeft - 100, th + rh + 3, columns.ColumnWidth(kRotate) - 6, rh - 6));
    }
}

TEST_F(DataViewCanvasTest, MarkerFollowsTheOwnersCurrentRow) {
    addRows(2);
    // The centre of row 0's marker.
    const int32_t markY = table.TitleHeight() + (table.RowHeight() - 12 + 1) / 2 + 6;
    const auto centre = [&](int32_t row) {
        // Grabs a fresh picture on each call, so the result reflects the owner's CurrentIndex at
        // that moment. x 12 falls inside the marker's centre.
        return table.grab().toImage().pixel(12, markY + row * table.RowHeight());
    };
    const QRgb yellow = qRgb(0xFF, 0xFF, 0x40);
    const QRgb green = qRgb(0x80, 0xFF, 0x80);
    // The first grab paints with row 1 as the current row.
    owner.currentRow = 1;
    EXPECT_EQ(centre(0), green);
    EXPECT_EQ(centre(1), yellow);
    owner.currentRow = 0;
    // The table is told to redraw the marker column after the owner's current row changes.
    table.RefreshColumn(kMark);
    EXPECT_EQ(centre(0), yellow);
    EXPECT_EQ(centre(1), green);
}

TEST_F(DataViewCanvasTest, RowOutsideTheTableIsRefusedBeforeAnyChange) {
    addRows(1);
    // Each call names a row past the end or below zero and throws. The checks that follow show
    // that no row was removed and no size change was told.
    EXPECT_THROW(table.SetTime(1, 2.0), OutOfBoundsException);
    EXPECT_THROW(table.ClearSixtyFoot(-1), OutOfBoundsException);
    EXPECT_THROW(table.RemoveRow(1), OutOfBoundsException);
    EXPECT_EQ(table.CountRows(), 1);
    EXPECT_TRUE(owner.rowsAtContentSizeChange.empty());
}

TEST_F(DataViewCanvasTest, SettersFillAndBlankTheirCells) {
    addRows(1);
    table.SetSixtyFoot(0, 2.1, 38.25);
    EXPECT_EQ(table.CellText(0, kSixtyFoot), "2.100/38.250 MPH");
    table.ClearSixtyFoot(0);
    EXPECT_EQ(table.CellText(0, kSixtyFoot), "");
    // Passing false shows a negative acceleration as braking and zero cornering as straight,
    // rather than as signed numbers.
    table.SetAccel(0, -0.25, false);
    table.SetCornering(0, 0, false);
    // Only the first and fifth maximums get values; the others are default InfoPoints.
    table.SetMaximums(0, InfoPoint(12.5, 1.02), InfoPoint(), InfoPoint(), InfoPoint(), InfoPoint(30.1, 6500));
    EXPECT_EQ(table.CellText(0, kAccel), "0.250 braking");
    EXPECT_EQ(table.CellText(0, kCornering), "straight");
    EXPECT_EQ(table.CellText(0, kMaxAccel), "1.020@12.50");
    EXPECT_EQ(table.CellText(0, kMaxRPM), "6500@30.10");
}

TEST_F(DataViewCanvasTest, WheelGoesToTheOwnerInPixels) {
    addRows(1);
    // One notch toward the user scrolls down; a notch of a sideways wheel to the right scrolls right.
    QWheelEvent down(QPointF(5, 5), table.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // A 120 angle delta with no pixel delta becomes 20 pixels, and wheeling toward the user
    // (negative y) becomes a positive, downward scroll.
    QApplication::sendEvent(&table, &down);
    EXPECT_EQ(owner.wheel, std::make_pair(0, 20));
    // Accepted because a receiver is connected to WheelTurned.
    EXPECT_TRUE(down.isAccepted());
    // A pixel delta is given here and used in place of the angle delta: -7 becomes 7 to the right.
    QWheelEvent right(QPointF(5, 5), table.mapToGlobal(QPointF(5, 5)), QPoint(-7, 0), QPoint(-120, 0),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&table, &right);
    EXPECT_EQ(owner.wheel, std::make_pair(7, 0));
}

TEST(DataViewCanvas, WithoutSessionsOrReceiversTheTableTakesItsDefaults) {
    DataViewCanvas table;
    table.AddRow(QStringLiteral("Run"));
    // With no sessions set, the current row is 0 and every start angle is 0.
    EXPECT_EQ(table.CurrentRow(), 0);
    EXPECT_EQ(table.StartAngleOf(0), 0.0);
    // Nobody scrolls the table: the wheel goes on to its parent.
    QWheelEvent down(QPointF(5, 5), table.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&table, &down);
    EXPECT_FALSE(down.isAccepted());
}

TEST_F(DataViewCanvasTest, RowNoSessionBacksShowsAnUnturnedDial) {
    addRows(2);
    owner.startAngles[1] = 1.5;
    // The owner's radians come back from StartAngleOf unchanged.
    EXPECT_EQ(table.StartAngleOf(1), 1.5);
    // The window removes a row before its session and adds one after: for a moment a row has none.
    owner.sessions = 1;
    // Row 1 is past the owner's one session, so the table answers 0 and no exception escapes.
    EXPECT_EQ(table.StartAngleOf(1), 0.0);
}
