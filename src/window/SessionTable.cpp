/*
 * Keeps the session window's data table in step with the sessions. Rows come and go with the set,
 * and each row's cells are written from a PlaybackReadout row, the 60 ft point and the session
 * maxima. The sideways scroll bar follows the table's content width. Growing the table moves the
 * display enclosure by the same amount. The table's reports arrive through Connect, each wrapped
 * so it is dropped once the window has closed.
 */
#include "window/SessionTable.h"

#include "analysis/SessionEntry.h"
#include "core/InfoPoint.h"
#include "platform/QtBoundary.h"
#include "table/DataViewCanvas.h"
#include "window/DisplayWindow.h"
#include "window/SessionSet.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

SessionTable::SessionTable(DisplayWindow& window, const SessionSet& sessions)
    : mWindow(window), mSessions(sessions) {
    // The table shows its title row and exactly one session row; everything below moves up under it.
    DataViewCanvas* table = window.DataViewCanvas1();
    // Example: a title row of 20, a row height of 16 and a table made 60 high give -24. The table
    // shrinks to 36, and the enclosure moves up 24 and grows by 24.
    GrowBy(table->TitleHeight() + table->RowHeight() - table->height());
    table->SetSessions(&sessions);
    Connect();
}

// A slot at Qt's edge that does nothing once the window has closed.
template <class Body> auto SessionTable::whileOpen(Body&& body) {
    // The generic lambda passes whatever arguments the signal sends on to body, so one wrapper
    // serves the argument-free and the two-argument signals alike.
    return QtBoundary::Slot([this, body = std::forward<Body>(body)](auto... args) {
        if (!mWindow.IsClosed()) {
            body(args...);
        }
    });
}

void SessionTable::Connect() {
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    connect(table, &DataViewCanvas::ContentSizeChanged, this, whileOpen([this] {
                // Lowering the maximum can pull the scroll bar's value back. Through the
                // valueChanged connection, that reaches SetScrollOffset before the repaint.
                UpdateScrollRange();
                mWindow.DataViewCanvas1()->RefreshNow(true);
            }));
    connect(table, &DataViewCanvas::StartAngleTurned, this,
            whileOpen([this](int row, double degrees) { emit StartAngleTurned(row, degrees); }));
    // Only the sideways delta is used; vertical turns are dropped.
    connect(table, &DataViewCanvas::WheelTurned, this, whileOpen([this](int deltaX, int) { Wheel(deltaX); }));
    connect(mWindow.DataViewScroll(), &QScrollBar::valueChanged, this,
            whileOpen([this](int value) { mWindow.DataViewCanvas1()->SetScrollOffset(value); }));
}

void SessionTable::GrowBy(int32_t delta) {
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    table->resize(table->width(), table->height() + delta);
    QWidget* enclosure = mWindow.DisplayEnclosure();
    // The enclosure's top moves by delta and its height by -delta, so its bottom edge stays put
    // while its top follows the table's bottom.
    enclosure->setGeometry(enclosure->x(), enclosure->y() + delta, enclosure->width(),
                           enclosure->height() - delta);
}

void SessionTable::AddRow(const QString& title, bool first) {
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    table->AddRow(title);
    // The first row fills the space the constructor already left for one, so only later rows grow
    // the table.
    if (!first) {
        GrowBy(table->RowHeight());
        mWindow.EraseBackgroundCanvas()->update();
    }
}

void SessionTable::RemoveRow(int32_t row) {
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    table->RemoveRow(row);
    // When the last row goes, the table keeps its one-row height for the next session, matching
    // AddRow's first row.
    if (table->CountRows() >= 1) {
        GrowBy(-table->RowHeight());
        mWindow.EraseBackgroundCanvas()->update();
    }
}

void SessionTable::SetTitle(int32_t row, const QString& title) {
    mWindow.DataViewCanvas1()->SetTitle(row, title);
}

void SessionTable::FillRow(int32_t row, SessionEntry& entry, double time, double behind) {
    WriteSixtyFoot(row, entry);
    // With NoPoint, a time past the session's end gives no readout. The time, speed and other
    // cells then keep what they showed, but 60 ft and the maxima are written either way.
    if (const auto readout = PlaybackReadout::RowAt(entry, time, PlaybackReadout::PastTheEnd::NoPoint)) {
        SetColumnText(row, *readout, behind, PlaybackReadout::SegmentTime(entry, time));
    }
    WriteMaximums(row, entry);
}

void SessionTable::RefillRow(int32_t row, SessionEntry& entry, double time) {
    // Unlike FillRow, the segment time is written even without a readout, and behind is left as it
    // was.
    mWindow.DataViewCanvas1()->SetSegmentTime(row, PlaybackReadout::SegmentTime(entry, time));
    WriteSixtyFoot(row, entry);
    if (const auto readout = PlaybackReadout::RowAt(entry, time, PlaybackReadout::PastTheEnd::NoPoint)) {
        WriteCells(row, *readout);
    }
    WriteMaximums(row, entry);
}

void SessionTable::SetColumnText(int32_t row, const PlaybackReadout::Row& readout, double behind,
                                 double segmentTime) {
    WriteCells(row, readout);
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    table->SetBehind(row, behind);
    table->SetSegmentTime(row, segmentTime);
}

void SessionTable::WriteCells(int32_t row, const PlaybackReadout::Row& readout) {
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    table->SetTime(row, readout.time);
    table->SetSpeed(row, readout.speed);
    table->SetAccel(row, readout.acceleration, false);
    table->SetCornering(row, readout.cornering, false);
    table->SetTotalG(row, readout.totalG);
    table->SetRPM(row, readout.rpm);
}

void SessionTable::WriteSixtyFoot(int32_t row, SessionEntry& entry) {
    // A range that no longer reaches 60 ft must not keep the time of the former one.
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    if (const std::optional<DataPoint> point = entry.Get60FootPoint()) {
        table->SetSixtyFoot(row, point->time, point->mph);
    } else {
        table->ClearSixtyFoot(row);
    }
}

void SessionTable::WriteMaximums(int32_t row, const SessionEntry& entry) {
    // A missing maximum is written as a default InfoPoint, so the cell is overwritten rather than
    // left holding an earlier value.
    const auto orZero = [](const SessionEntry::InfoPointPtr& point) { return point ? *point : InfoPoint(); };
    mWindow.DataViewCanvas1()->SetMaximums(row, orZero(entry.MaxAccel()), orZero(entry.MaxBraking()),
                                           orZero(entry.MaxLeft()), orZero(entry.MaxRight()),
                                           orZero(entry.MaxRPM()));
}

void SessionTable::UpdateScrollRange() {
    DataViewCanvas* table = mWindow.DataViewCanvas1();
    // Example: content 900 wide in a table 600 wide allows a scroll of 300. Content narrower than
    // the table gives 0, not a negative range.
    mWindow.DataViewScroll()->setMaximum(std::max(0, table->ImageWidth() - table->width()));
    mWindow.DataViewScroll()->setPageStep(table->width() - 20);
}

Point2D SessionTable::ExtraRowsOffset() const {
    const int32_t sessions = mSessions.Count();
    // Example: a row height of 16 with three sessions gives (0, 32). One session, or none, gives
    // 0, because the first row uses the constructor's space.
    return Point2D(0, sessions > 1 ? (sessions - 1) * mWindow.DataViewCanvas1()->RowHeight() : 0);
}

bool SessionTable::Wheel(int32_t deltaX) {
    QScrollBar* scroll = mWindow.DataViewScroll();
    scroll->setValue(scroll->value() + deltaX);
    return true;
}

std::optional<QImage> SessionTable::ClipPict(const QImage& full, int32_t width, int32_t height) {
    return TopLeftPart(full, width, height);
}

std::optional<QImage> SessionTable::TopLeftPart(const QImage& full, int32_t width, int32_t height) {
    const qreal ratio = full.devicePixelRatio();
    // Sized in device pixels so the part is as sharp as its source: 100x50 at ratio 2 gives a
    // 200x100 image.
    QImage part(qRound(width * ratio), qRound(height * ratio), full.format());
    if (part.isNull()) {
        return std::nullopt;
    }
    part.setDevicePixelRatio(ratio);
    // White shows wherever the source is smaller than the requested size; drawing at the origin
    // without scaling keeps only the top-left part.
    part.fill(Qt::white);
    QPainter g(&part);
    g.drawImage(QPoint(0, 0), full);
    return part;
}
