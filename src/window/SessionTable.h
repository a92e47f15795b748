#pragma once

// Qt's headers come first here: moc cannot read the standard <compare> before them.
#include <QImage>
#include <QObject>

#include "core/Point2D.h"
#include "window/PlaybackReadout.h"

#include <optional>

class DisplayWindow;
class SessionEntry;
class SessionSet;

// The session window's data table: one row per shown session under the title row, and its sideways scroll
// bar. The table reads the session set while painting; this keeps its scroll offset and scroll range and
// takes its wheel. The table grows by a row for every session and the controls under it move down with it.
// A dial turned on a row is reported with StartAngleTurned.
class SessionTable final : public QObject {
    Q_OBJECT
public:
    SessionTable(DisplayWindow& window, const SessionSet& sessions);

    // Rows: the first session's row takes the place the table keeps for one; later ones grow it.
    void AddRow(const QString& title, bool first);
    void RemoveRow(int32_t row);
    void SetTitle(int32_t row, const QString& title);
    // Every cell of a new or re-timed session's row: 60 ft, the readout and segment time for time (none past
    // its end), the maxima.
    void FillRow(int32_t row, SessionEntry& entry, double time, double behind);
    void RefillRow(int32_t row, SessionEntry& entry, double time);
    void SetColumnText(int32_t row, const PlaybackReadout::Row& readout, double behind, double segmentTime);
    // The scroll bar's range after the table's or the window's width changed.
    void UpdateScrollRange();
    // How far the rows after the first have pushed the controls under the table down.
    Point2D ExtraRowsOffset() const;
    // The wheel over the table or its scroll bar scrolls sideways only.
    bool Wheel(int32_t deltaX);
    // The visible part of the table's cached picture: its top-left corner at the control's size.
    static std::optional<QImage> ClipPict(const QImage& full, int32_t width, int32_t height);
    // The top-left part of a cached view picture at the picture's own pixel density; nothing when it cannot
    // be made.
    static std::optional<QImage> TopLeftPart(const QImage& full, int32_t width, int32_t height);

signals:
    void StartAngleTurned(int row, double degrees);

private:
    void WriteCells(int32_t row, const PlaybackReadout::Row& readout);
    void WriteSixtyFoot(int32_t row, SessionEntry& entry);
    void WriteMaximums(int32_t row, const SessionEntry& entry);
    // Moves the controls under the table down by delta (up when negative) as the table grows.
    void GrowBy(int32_t delta);
    // Connects the table's reports and the scroll bar; a closed window takes none of them.
    void Connect();
    template <class Body> auto whileOpen(Body&& body);

    DisplayWindow& mWindow;
    const SessionSet& mSessions;
};
