/*
 * Answers the questions that the table, strip chart and circle chart ask about the sessions.
 * Indexed queries go through sessionAt, which turns a row index into its session or throws
 * OutOfBoundsException. The file also routes table scrolling and wheel events to the horizontal
 * scroll bar, and reads and writes the strip's channel names in the app preferences. It crops
 * cached view pictures for the table and the circle chart.
 */
#include "window/DisplayWindowProxy.h"

#include "app/AppProxy.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/PlayController.h"
#include "map/MapCache.h"
#include "platform/RuntimeException.h"
#include "table/DataViewCanvas.h"
#include "window/DisplayWindow.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// A missing maximum counts as 0.
double value(const SessionEntry::InfoPointPtr& point) {
    return point ? point->data : 0.0;
}

// The top-left part of a cached view picture, width by height in the widget's pixels, at the picture's own
// pixel density (a HiDPI screen caches pictures at two device pixels to one). Nothing when it cannot be made.
std::optional<QImage> topLeftPart(const QImage& full, int32_t width, int32_t height) {
    const qreal ratio = full.devicePixelRatio();
    // The part is drawn over white at the origin: a larger part keeps white beyond the source, and
    // a smaller one crops it.
    QImage part(qRound(width * ratio), qRound(height * ratio), full.format());
    if (part.isNull()) {
        return std::nullopt;
    }
    part.setDevicePixelRatio(ratio);
    part.fill(Qt::white);
    QPainter g(&part);
    g.drawImage(QPoint(0, 0), full);
    return part;
}

} // namespace

SessionEntry& DisplayWindowProxy::sessionAt(int32_t index) const {
    // Checked before any access to the vector; GetSessionEntry and GetSessionFile call it for this
    // check alone.
    if (index < 0 || index >= GetNumSessionEntries()) {
        throw OutOfBoundsException(QStringLiteral("No session %1 in this window").arg(index));
    }
    return *mMapSessionEntryPairs[index].mSessionEntry;
}

Point2D DisplayWindowProxy::DataViewCanvas1AdjustMouseForScroll(const Point2D& point) {
    // A point in the control's coordinates is shifted by the scroll value into the table image's
    // coordinates.
    return Point2D(point.X + window().DataViewScroll()->value(), point.Y);
}

void DisplayWindowProxy::DataViewCanvas1ContentSizeChanged() {
    DisplayWindow& w = window();
    DataViewCanvas* table = w.DataViewCanvas1();
    w.DataViewScroll()->setMaximum(std::max(0, table->ImageWidth() - table->width()));
    w.DataViewScroll()->setPageStep(table->width() - 20);
    table->RefreshNow(true);
}

int32_t DisplayWindowProxy::DataViewCanvas1GetDrawOffset() {
    return window().DataViewScroll()->value();
}

// A table row is the session's index.
int32_t DisplayWindowProxy::DataViewCanvas1GetScale(int32_t row) {
    return sessionAt(row).Scale();
}

double DisplayWindowProxy::DataViewCanvas1GetStartAngle(int32_t row) {
    return sessionAt(row).StartAngle();
}

void DisplayWindowProxy::DataViewCanvas1ScaleChanged(int32_t row, int32_t scale) {
    ChangeScale(row, scale);
}

void DisplayWindowProxy::DataViewCanvas1StartAngleChanged(int32_t row, double degrees) {
    ChangeStartAngle(row, degrees);
}

// Only the horizontal delta scrolls the table and the vertical one is ignored; true reports the
// event as handled.
bool DisplayWindowProxy::DataViewCanvas1MouseWheel(int32_t, int32_t, int32_t deltaX, int32_t) {
    QScrollBar* scroll = window().DataViewScroll();
    scroll->setValue(scroll->value() + deltaX);
    return true;
}

bool DisplayWindowProxy::DataViewScrollMouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY) {
    return DataViewCanvas1MouseWheel(x, y, deltaX, deltaY);
}

void DisplayWindowProxy::DataViewScrollValueChanged() {
    window().DataViewCanvas1()->RefreshNow(true);
}

int32_t DisplayWindowProxy::GCircleCanvas1GetUltimateHeight() {
    // The panel opens to a height equal to the circle's width, and the strip shares that height.
    return window().GCircleCanvas1()->width();
}

int32_t DisplayWindowProxy::StripCanvas1GetUltimateHeight() {
    return window().GCircleCanvas1()->width();
}

SessionEntry::SampleArrayPtr DisplayWindowProxy::GetBareDataPoints(int32_t index) {
    return sessionAt(index).GetSamples();
}

SessionEntry::PointArrayPtr DisplayWindowProxy::GetDataPoints(int32_t index) {
    return sessionAt(index).GetPoints();
}

SessionEntry::GearChangeArrayPtr DisplayWindowProxy::GetGearChanges(int32_t index) {
    return sessionAt(index).GetGearChanges();
}

SessionEntry::SpeedArrayPtr DisplayWindowProxy::GetMPHEntries(int32_t index) {
    return sessionAt(index).GetMPHEntries();
}

int32_t DisplayWindowProxy::GetCarRedline(int32_t index) {
    return sessionAt(index).GetMaxRPM();
}

double DisplayWindowProxy::GetMaxAccel(int32_t index) {
    const SessionEntry& entry = sessionAt(index);
    // The larger of the acceleration and braking maximums, with a missing one counted as 0.
    return std::max(value(entry.MaxAccel()), value(entry.MaxBraking()));
}

double DisplayWindowProxy::GetMaxCornering(int32_t index) {
    const SessionEntry& entry = sessionAt(index);
    return std::max(value(entry.MaxLeft()), value(entry.MaxRight()));
}

double DisplayWindowProxy::GetMaxSpeed(int32_t index) {
    return value(sessionAt(index).GetMaxSpeed());
}

double DisplayWindowProxy::GetMaxVertical(int32_t index) {
    return value(sessionAt(index).MaxVertical());
}

double DisplayWindowProxy::GetCurrentTimeInSession() {
    return window().PositionController()->CurTime();
}

double DisplayWindowProxy::GetEndTimeInSession() {
    return window().PositionController()->EndTime();
}

std::shared_ptr<SessionEntry> DisplayWindowProxy::GetSessionEntry(int32_t index) {
    sessionAt(index);
    return mMapSessionEntryPairs[index].mSessionEntry;
}

FolderItem DisplayWindowProxy::GetSessionFile(int32_t index) {
    sessionAt(index);
    return mMapSessionEntryPairs[index].mFolderItem;
}

QString DisplayWindowProxy::StripCanvas1GetStripTopName() {
    return AppProxy::instance()->Prefs().GetStripTop();
}

QString DisplayWindowProxy::StripCanvas1GetStripMidName() {
    return AppProxy::instance()->Prefs().GetStripMid();
}

QString DisplayWindowProxy::StripCanvas1GetStripBotName() {
    return AppProxy::instance()->Prefs().GetStripBot();
}

void DisplayWindowProxy::StripCanvas1SetStripTop(const QString& name) {
    AppProxy::instance()->Prefs().SetStripTop(name);
}

void DisplayWindowProxy::StripCanvas1SetStripMid(const QString& name) {
    AppProxy::instance()->Prefs().SetStripMid(name);
}

void DisplayWindowProxy::StripCanvas1SetStripBot(const QString& name) {
    AppProxy::instance()->Prefs().SetStripBot(name);
}

Point2D DisplayWindowProxy::StripCanvas1GetTopLeftOffset() {
    const int32_t sessions = GetNumSessionEntries();
    // Shifted down by one table row height for each session after the first; 3 sessions with 18 px
    // rows give 36.
    return Point2D(0, sessions > 1 ? (sessions - 1) * window().DataViewCanvas1()->RowHeight() : 0);
}

std::optional<QImage> DisplayWindowProxy::DataViewCanvas1ClipPict(const QImage& full, int32_t width,
                                                                  int32_t height) {
    // The visible part of the table: its top-left corner at the control's size.
    return topLeftPart(full, width, height);
}

// The width is ignored and the picture's full width is kept.
std::optional<QImage> DisplayWindowProxy::GCircleCanvas1ClipPict(const QImage& full, int32_t,
                                                                 int32_t height) {
    // A height of 0 is treated as 1.
    const int32_t rows = height == 0 ? 1 : height;
    const QSize fullSize = full.deviceIndependentSize().toSize();
    // A picture that is already the requested height needs no crop.
    if (rows == fullSize.height()) {
        return std::nullopt;
    }
    return topLeftPart(full, fullSize.width(), rows);
}
