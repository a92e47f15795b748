/*
 * Draws a session table through DataViewColumns and turns mouse and wheel input on it into
 * signals. Cells are stored in one DataViewEntry per row, set through SetCell, which changes the
 * entry and repaints just that cell. Painting hands the entries, scroll offset, current row and
 * each row's start angle to DataViewColumns::DrawTo. Mouse positions become table coordinates by
 * adding the scroll offset, and repaint rectangles return to control coordinates by subtracting
 * it. A press in a row's dial column starts a rotation that drag and release continue for that
 * row.
 */
#include "table/DataViewCanvas.h"

#include "analysis/ShownSessions.h"
#include "core/IntegerMath.h"
#include "platform/QtBoundary.h"
#include "platform/RuntimeException.h"
#include "table/DataViewColumnCodes.h"

#include <QMetaMethod>
#include <QWheelEvent>

#include <cmath>

using namespace DataViewColumnCodes;

namespace {

constexpr double kPi = 3.141592653589793;
// The dial sits 3 pixels inside its cell on every side.
constexpr int32_t kDialInset = 3;

// The pointer's direction from the dial's centre in degrees: 0 straight up, growing clockwise, in (-90, 270].
double dialAngle(int32_t dx, int32_t dy) {
    // Straight right or left; at the centre itself, with dx and dy both 0, the result is 90.
    if (dy == 0) {
        return dx < 0 ? 270.0 : 90.0;
    }
    // For dy > 0 atan gives (-90, 90); below the centre 180 is added. Example: dx 1, dy -1 gives
    // -45 + 180 = 135, down and to the right.
    const double angle = std::atan(static_cast<double>(dx) / dy) * 180 / kPi;
    return dy > 0 ? angle : angle + 180;
}

} // namespace

DataViewCanvas::DataViewCanvas(QWidget* parent) : DblBfrCanvas(parent) {}

DataViewCanvas::DataViewCanvas(const std::vector<int32_t>& codes, QWidget* parent)
    : DblBfrCanvas(parent), mDataViewColumns(codes) {}

DataViewCanvas::~DataViewCanvas() = default;

void DataViewCanvas::SetSessions(const ShownSessions* sessions) {
    mSessions = sessions;
}

void DataViewCanvas::SetScrollOffset(int32_t offset) {
    mScrollOffset = offset;
    RefreshNow(true);
}

Point2D DataViewCanvas::ContentPoint(const Point2D& point) const {
    // The table is scrolled left by the offset, so the content under the pointer lies that many
    // pixels further right.
    return Point2D(point.X + mScrollOffset, point.Y);
}

int32_t DataViewCanvas::CurrentRow() const {
    return mSessions ? mSessions->CurrentIndex() : 0;
}

double DataViewCanvas::StartAngleOf(int32_t row) const {
    // A row is added after its session is shown and removed before it goes, so a row may briefly outlive it.
    return mSessions && row >= 0 && row < mSessions->Count() ? mSessions->StartAngle(row) : 0.0;
}

int DataViewCanvas::GetImageWidth() {
    return mDataViewColumns.GetWidth();
}

int32_t DataViewCanvas::TitleHeight() const {
    return mDataViewColumns.TitleHeight();
}

int32_t DataViewCanvas::RowHeight() const {
    return mDataViewColumns.RowHeight();
}

int32_t DataViewCanvas::CountRows() const {
    return static_cast<int32_t>(mDataViewEntries.size());
}

void DataViewCanvas::SetFontSize(float size) {
    mDataViewColumns.SetTextFont(mDataViewColumns.TextFont(), size, mDataViewColumns.TextFontBold(), false);
}

void DataViewCanvas::AddRow(const QString& title) {
    // The owner learns of the wider table while the new row is not yet in it.
    if (CountRows() == 1 && mDataViewColumns.InsertColumn(kSixtyFoot, kBehind)) {
        emit ContentSizeChanged();
    }
    mDataViewEntries.emplace_back(title);
    RefreshNow(true);
}

void DataViewCanvas::RemoveRow(int32_t row) {
    // Checked before erasing, so a bad row changes nothing.
    CheckRow(row);
    mDataViewEntries.erase(mDataViewEntries.begin() + row);
    // After the erase one row is left: the column goes, and the signal is sent only if
    // RemoveColumn returns true.
    if (CountRows() == 1 && mDataViewColumns.RemoveColumn(kBehind)) {
        emit ContentSizeChanged();
    }
    RefreshNow(true);
}

void DataViewCanvas::CheckRow(int32_t row) const {
    if (row < 0 || row >= CountRows()) {
        throw OutOfBoundsException(QStringLiteral("Table row %1 of %2 rows").arg(row).arg(CountRows()));
    }
}

DataViewEntry& DataViewCanvas::Entry(int32_t row) {
    CheckRow(row);
    return mDataViewEntries[static_cast<size_t>(row)];
}

template <class Setter> void DataViewCanvas::SetCell(int32_t row, int32_t code, Setter setter) {
    // Entry checks the row before the setter runs, so a bad row throws with the entry untouched
    // and no repaint.
    setter(Entry(row));
    RefreshCell(code, row);
}

QString DataViewCanvas::CellText(int32_t row, int32_t code) const {
    CheckRow(row);
    return mDataViewEntries[static_cast<size_t>(row)].Value(code);
}

void DataViewCanvas::SetTitle(int32_t row, const QString& title) {
    SetCell(row, kName, [&](DataViewEntry& entry) { entry.SetTitle(title); });
}

void DataViewCanvas::SetTime(int32_t row, double seconds) {
    SetCell(row, kTime, [&](DataViewEntry& entry) { entry.SetTime(seconds); });
}

void DataViewCanvas::SetSpeed(int32_t row, double mph) {
    SetCell(row, kSpeed, [&](DataViewEntry& entry) { entry.SetSpeed(mph); });
}

void DataViewCanvas::SetAccel(int32_t row, double g, bool isSigned) {
    SetCell(row, kAccel, [&](DataViewEntry& entry) { entry.SetAccel(g, isSigned); });
}

void DataViewCanvas::SetCornering(int32_t row, double g, bool isShort) {
    SetCell(row, kCornering, [&](DataViewEntry& entry) { entry.SetCornering(g, isShort); });
}

void DataViewCanvas::SetTotalG(int32_t row, double g) {
    SetCell(row, kTotalG, [&](DataViewEntry& entry) { entry.SetTotalG(g); });
}

void DataViewCanvas::SetRPM(int32_t row, int32_t rpm) {
    SetCell(row, kRPM, [&](DataViewEntry& entry) { entry.SetRPM(rpm); });
}

void DataViewCanvas::SetSegmentTime(int32_t row, double seconds) {
    SetCell(row, kSegmentTime, [&](DataViewEntry& entry) { entry.SetSegmentTime(seconds); });
}

void DataViewCanvas::SetBehind(int32_t row, double seconds) {
    SetCell(row, kBehind, [&](DataViewEntry& entry) { entry.SetBehind(seconds); });
}

void DataViewCanvas::SetSixtyFoot(int32_t row, double seconds, double mph) {
    SetCell(row, kSixtyFoot, [&](DataViewEntry& entry) { entry.SetSixtyFoot(seconds, mph); });
}

void DataViewCanvas::ClearSixtyFoot(int32_t row) {
    SetCell(row, kSixtyFoot, [&](DataViewEntry& entry) { entry.ClearSixtyFoot(); });
}

void DataViewCanvas::SetMaximums(int32_t row, const InfoPoint& maxAccel, const InfoPoint& maxBraking,
                                 const InfoPoint& maxLeft, const InfoPoint& maxRight,
                                 const InfoPoint& maxRPM) {
    Entry(row).SetMaximums(maxAccel, maxBraking, maxLeft, maxRight, maxRPM);
    // One call fills five cells, each repainted on its own.
    for (int32_t code : {kMaxAccel, kMaxBraking, kMaxLeft, kMaxRight, kMaxRPM}) {
        RefreshCell(code, row);
    }
}

void DataViewCanvas::RefreshColumn(int32_t code) {
    // Column left is in table coordinates; subtracting the scroll offset gives the control's x.
    // The rectangle runs from below the title to the control's bottom.
    RefreshRectNow(mDataViewColumns.ColumnLeft(code) - mScrollOffset, TitleHeight(),
                   mDataViewColumns.ColumnWidth(code), height() - TitleHeight(), true);
}

void DataViewCanvas::RefreshCell(int32_t code, int32_t row) {
    // Example: title height 20, row height 22, row 2 repaints from y 64 for 22 pixels.
    RefreshRectNow(mDataViewColumns.ColumnLeft(code) - mScrollOffset, TitleHeight() + row * RowHeight(),
                   mDataViewColumns.ColumnWidth(code), RowHeight(), true);
}

void DataViewCanvas::Paint(QPainter& g) {
    // One angle per row in row order; a row with no shown session behind it gets 0.
    std::vector<double> startAngles;
    startAngles.reserve(mDataViewEntries.size());
    for (int32_t row = 0; row < CountRows(); ++row) {
        startAngles.push_back(StartAngleOf(row));
    }
    mDataViewColumns.DrawTo(g, mDataViewEntries, mScrollOffset, CurrentRow(), startAngles, isEnabled());
}

DataViewCanvas::Hit DataViewCanvas::HitTest(int x, int y) {
    Hit hit;
    hit.point = ContentPoint(Point2D(x, y));
    // Floor, not truncation, so a point in the title gives a negative row: with title 20 and rows
    // 22 high, y 10 gives floor(-10/22) = -1 and y 41 gives row 0.
    const int32_t row = IntegerMath::IFloor(static_cast<double>(hit.point.Y - TitleHeight()) / RowHeight());
    hit.row = row >= 0 && row < CountRows() ? row : -1;
    const int32_t dialLeft = mDataViewColumns.ColumnLeft(kRotate);
    // The dial test uses the table x, so it follows scrolling.
    hit.inDial = dialLeft <= hit.point.X && hit.point.X < dialLeft + mDataViewColumns.ColumnWidth(kRotate);
    return hit;
}

bool DataViewCanvas::MouseDown(int x, int y) {
    const Hit hit = HitTest(x, y);
    // A press outside the rows starts no rotation, so its drag only names the rows it passes over.
    if (hit.row < 0) {
        return true;
    }
    if (hit.inDial) {
        // The press itself turns the dial to the pointer.
        mInRotation = hit.row;
        HandleAngleMouseEvent(hit.point, hit.row);
    } else {
        emit RowPressed(hit.row);
    }
    return true;
}

void DataViewCanvas::MouseDrag(int x, int y) {
    const Hit hit = HitTest(x, y);
    if (mInRotation >= 0) {
        // The pressed dial keeps turning wherever the pointer goes.
        HandleAngleMouseEvent(hit.point, mInRotation);
    } else if (hit.row >= 0) {
        emit RowPressed(hit.row);
    }
}

void DataViewCanvas::MouseUp(int x, int y) {
    // The release point counts as a last drag, so the dial ends at the pointer, or the row under
    // it is named, before the rotation ends.
    MouseDrag(x, y);
    mInRotation = -1;
}

void DataViewCanvas::HandleAngleMouseEvent(const Point2D& point, int32_t row) {
    // The dial's rectangle in table coordinates: the row's kRotate cell, inset on each side.
    const int32_t left = mDataViewColumns.ColumnLeft(kRotate) + kDialInset;
    const int32_t top = TitleHeight() + row * RowHeight() + kDialInset;
    const int32_t width = mDataViewColumns.ColumnWidth(kRotate) - 2 * kDialInset;
    const int32_t height = RowHeight() - 2 * kDialInset;
    const int32_t dx = point.X - (left + width / 2);
    // Screen y grows downward, so dy is flipped to make up positive. Example: pointer 10 right of
    // and 10 above the centre gives dx 10, dy 10, 45 degrees.
    const int32_t dy = (top + height / 2) - point.Y;
    emit StartAngleTurned(row, dialAngle(dx, dy));
    // Only the dial is repainted, moved back into control coordinates by the scroll offset.
    RefreshRectNow(left - mScrollOffset, top, width, height, true);
}

void DataViewCanvas::wheelEvent(QWheelEvent* event) {
    // Pixels where the device gives them, otherwise a wheel notch (120) moves 20 pixels; Qt's signs are
    // those of the content, the receiver's those of the scroll bar. Nobody listening: the parent scrolls.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 6 : event->pixelDelta();
    const bool taken = isSignalConnected(QMetaMethod::fromSignal(&DataViewCanvas::WheelTurned));
    QtBoundary::Run([&] { emit WheelTurned(-delta.x(), -delta.y()); });
    event->setAccepted(taken);
}
