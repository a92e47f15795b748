#include "table/DataViewCanvas.h"

#include "core/IntegerMath.h"
#include "platform/EventBoundary.h"
#include "platform/RuntimeException.h"
#include "table/DataViewCanvasEvents.h"
#include "table/DataViewColumnCodes.h"

#include <QWheelEvent>

#include <cmath>

using namespace DataViewColumnCodes;

namespace {

constexpr double kPi = 3.141592653589793;
// The dial sits 3 pixels inside its cell on every side.
constexpr int32_t kDialInset = 3;

// The pointer's direction from the dial's centre in degrees: 0 straight up, growing clockwise, in (-90, 270].
double dialAngle(int32_t dx, int32_t dy) {
    if (dy == 0) {
        return dx < 0 ? 270.0 : 90.0;
    }
    const double angle = std::atan(static_cast<double>(dx) / dy) * 180 / kPi;
    return dy > 0 ? angle : angle + 180;
}

} // namespace

DataViewCanvas::DataViewCanvas(QWidget* parent) : DblBfrCanvas(parent) {}

DataViewCanvas::DataViewCanvas(const std::vector<int32_t>& codes, QWidget* parent)
    : DblBfrCanvas(parent), mDataViewColumns(codes) {}

DataViewCanvas::~DataViewCanvas() = default;

void DataViewCanvas::SetEvents(DataViewCanvasEvents* events) {
    mEvents = events;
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
    if (CountRows() == 1 && mDataViewColumns.InsertColumn(kSixtyFoot, kBehind) && mEvents) {
        mEvents->ContentSizeChanged();
    }
    mDataViewEntries.emplace_back(title);
    RefreshNow(true);
}

void DataViewCanvas::RemoveRow(int32_t row) {
    Entry(row);
    mDataViewEntries.erase(mDataViewEntries.begin() + row);
    if (CountRows() == 1 && mDataViewColumns.RemoveColumn(kBehind) && mEvents) {
        mEvents->ContentSizeChanged();
    }
    RefreshNow(true);
}

DataViewEntry& DataViewCanvas::Entry(int32_t row) {
    if (row < 0 || row >= CountRows()) {
        throw OutOfBoundsException(QStringLiteral("Table row %1 of %2 rows").arg(row).arg(CountRows()));
    }
    return mDataViewEntries[static_cast<size_t>(row)];
}

QString DataViewCanvas::CellText(int32_t row, int32_t code) const {
    return const_cast<DataViewCanvas*>(this)->Entry(row).Value(code);
}

void DataViewCanvas::SetTitle(int32_t row, const QString& title) {
    Entry(row).SetTitle(title);
    RefreshCell(kName, row);
}

void DataViewCanvas::SetTime(int32_t row, double seconds) {
    Entry(row).SetTime(seconds);
    RefreshCell(kTime, row);
}

void DataViewCanvas::SetSpeed(int32_t row, double mph) {
    Entry(row).SetSpeed(mph);
    RefreshCell(kSpeed, row);
}

void DataViewCanvas::SetAccel(int32_t row, double g, bool isSigned) {
    Entry(row).SetAccel(g, isSigned);
    RefreshCell(kAccel, row);
}

void DataViewCanvas::SetCornering(int32_t row, double g, bool isShort) {
    Entry(row).SetCornering(g, isShort);
    RefreshCell(kCornering, row);
}

void DataViewCanvas::SetTotalG(int32_t row, double g) {
    Entry(row).SetTotalG(g);
    RefreshCell(kTotalG, row);
}

void DataViewCanvas::SetRPM(int32_t row, int32_t rpm) {
    Entry(row).SetRPM(rpm);
    RefreshCell(kRPM, row);
}

void DataViewCanvas::SetSegmentTime(int32_t row, double seconds) {
    Entry(row).SetSegmentTime(seconds);
    RefreshCell(kSegmentTime, row);
}

void DataViewCanvas::SetBehind(int32_t row, double seconds) {
    Entry(row).SetBehind(seconds);
    RefreshCell(kBehind, row);
}

void DataViewCanvas::SetSixtyFoot(int32_t row, double seconds, double mph) {
    Entry(row).SetSixtyFoot(seconds, mph);
    RefreshCell(kSixtyFoot, row);
}

void DataViewCanvas::ClearSixtyFoot(int32_t row) {
    Entry(row).ClearSixtyFoot();
    RefreshCell(kSixtyFoot, row);
}

void DataViewCanvas::SetMaximums(int32_t row, const InfoPoint& maxAccel, const InfoPoint& maxBraking,
                                 const InfoPoint& maxLeft, const InfoPoint& maxRight, const InfoPoint& maxRPM) {
    Entry(row).SetMaximums(maxAccel, maxBraking, maxLeft, maxRight, maxRPM);
    for (int32_t code : {kMaxAccel, kMaxBraking, kMaxLeft, kMaxRight, kMaxRPM}) {
        RefreshCell(code, row);
    }
}

int32_t DataViewCanvas::DrawOffset() const {
    return mEvents ? mEvents->GetDrawOffset() : 0;
}

void DataViewCanvas::RefreshColumn(int32_t code) {
    RefreshRectNow(mDataViewColumns.ColumnLeft(code) - DrawOffset(), TitleHeight(),
                   mDataViewColumns.ColumnWidth(code), height() - TitleHeight(), true);
}

void DataViewCanvas::RefreshCell(int32_t code, int32_t row) {
    RefreshRectNow(mDataViewColumns.ColumnLeft(code) - DrawOffset(), TitleHeight() + row * RowHeight(),
                   mDataViewColumns.ColumnWidth(code), RowHeight(), true);
}

void DataViewCanvas::Paint(QPainter& g) {
    std::vector<double> startAngles;
    startAngles.reserve(mDataViewEntries.size());
    for (int32_t row = 0; row < CountRows(); ++row) {
        startAngles.push_back(mEvents ? mEvents->GetStartAngle(row) : 0.0);
    }
    const int32_t drawOffset = DrawOffset();
    const int32_t currentRow = mEvents ? mEvents->GetCurrentRow() : 0;
    mDataViewColumns.DrawTo(g, mDataViewEntries, drawOffset, currentRow, startAngles, isEnabled());
}

DataViewCanvas::Hit DataViewCanvas::HitTest(int x, int y) {
    Hit hit;
    hit.point = Point2D(x, y);
    if (mEvents) {
        if (const auto adjusted = mEvents->AdjustMouseForScroll(hit.point)) {
            hit.point = *adjusted;
        }
    }
    const int32_t row = IntegerMath::IFloor(static_cast<double>(hit.point.Y - TitleHeight()) / RowHeight());
    hit.row = row >= 0 && row < CountRows() ? row : -1;
    const int32_t dialLeft = mDataViewColumns.ColumnLeft(kRotate);
    hit.inDial = dialLeft <= hit.point.X && hit.point.X < dialLeft + mDataViewColumns.ColumnWidth(kRotate);
    return hit;
}

bool DataViewCanvas::MouseDown(int x, int y) {
    const Hit hit = HitTest(x, y);
    if (hit.row < 0) {
        return true;
    }
    if (hit.inDial) {
        // The press itself turns the dial to the pointer.
        mInRotation = hit.row;
        HandleAngleMouseEvent(hit.point, hit.row);
    } else if (mEvents) {
        mEvents->CurrentRowChanged(hit.row);
    }
    return true;
}

void DataViewCanvas::MouseDrag(int x, int y) {
    const Hit hit = HitTest(x, y);
    if (mInRotation >= 0) {
        // The pressed dial keeps turning wherever the pointer goes.
        HandleAngleMouseEvent(hit.point, mInRotation);
    } else if (hit.row >= 0 && mEvents) {
        mEvents->CurrentRowChanged(hit.row);
    }
}

void DataViewCanvas::MouseUp(int x, int y) {
    MouseDrag(x, y);
    mInRotation = -1;
}

void DataViewCanvas::HandleAngleMouseEvent(const Point2D& point, int32_t row) {
    const int32_t left = mDataViewColumns.ColumnLeft(kRotate) + kDialInset;
    const int32_t top = TitleHeight() + row * RowHeight() + kDialInset;
    const int32_t width = mDataViewColumns.ColumnWidth(kRotate) - 2 * kDialInset;
    const int32_t height = RowHeight() - 2 * kDialInset;
    const int32_t dx = point.X - (left + width / 2);
    const int32_t dy = (top + height / 2) - point.Y;
    if (mEvents) {
        mEvents->StartAngleChanged(row, dialAngle(dx, dy));
    }
    RefreshRectNow(left - DrawOffset(), top, width, height, true);
}

void DataViewCanvas::wheelEvent(QWheelEvent* event) {
    // Pixels where the device gives them, otherwise a wheel notch (120) moves 20 pixels; Qt's signs are
    // those of the content, the owner's those of the scroll bar.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 6 : event->pixelDelta();
    const QPoint at = event->position().toPoint();
    bool scrolled = false;
    EventBoundary::Run([&] { scrolled = mEvents && mEvents->MouseWheel(at.x(), at.y(), -delta.x(), -delta.y()); });
    event->setAccepted(scrolled);
}
