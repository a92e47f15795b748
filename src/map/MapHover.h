#pragma once

#include "analysis/SessionEntry.h"

#include <QString>

#include <cstdint>

class DblBfrCanvas;
class QPainter;
class QScrollBar;

// The track map's hover readout: pointing near the track (within 40 px, 50 px while one is shown) shows the
// values of the nearest visible point in a tooltip and a line from the pointer to it, drawn over the map and
// never cached; otherwise the map's help text is the drawing area's tooltip. Main thread only.
class MapHover {
public:
    MapHover(DblBfrCanvas& drawArea, const QScrollBar& hScroll, const QScrollBar& vScroll);

    // The map's help text, the tooltip whenever no readout is shown.
    void SetHelpTag(const QString& text);
    // The pointer enters with the points to search, moves, leaves; MoveToPointer evaluates it where it is.
    void Enter(SessionEntry::PointArrayPtr points);
    void Move(int32_t x, int32_t y);
    void Exit();
    void MoveToPointer();
    // The line from the pointer to the point, while a readout is shown.
    void Overpaint(QPainter& g) const;

    bool Shown() const;
    QString Text() const { return mReadoutText; }
    // The readout text of one point: six lines of time, speed, lateral and longitudinal g, total g and RPM.
    static QString ReadoutTextFor(const DataPoint& point);

private:
    void FindClosestPoint(int32_t x, int32_t y);

    DblBfrCanvas& mDrawArea;
    const QScrollBar& mHScroll;
    const QScrollBar& mVScroll;
    const SessionEntry::PointArrayPtr kEmptyPoints;
    SessionEntry::PointArrayPtr mCurPoints;
    int32_t mClosestX = -1;
    int32_t mClosestY = -1;
    int32_t mMouseX = -1;
    int32_t mMouseY = -1;
    QString mOtherHelpTag;
    QString mReadoutText;
};
