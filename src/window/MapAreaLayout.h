#pragma once

#include "map/MapCache.h"

#include <QObject>

#include <cstdint>

class DisplayWindow;
class QPainter;
class SessionSet;

// The session window's map area: one track map per session side by side (MapTiling), the zoom slider that
// zooms them all (100 to 800 %), the area's height following the window's, and the highlight cache of the
// maps with the layout key under which they were last tiled. A map is tiled again only when that key changed.
class MapAreaLayout final : public QObject {
    Q_OBJECT
public:
    MapAreaLayout(DisplayWindow& window, SessionSet& sessions);

    // The distance from the map area's bottom to the content's, measured once as built.
    void MeasureBottomMargin();
    // The zoom slider opens: its range, and the zoom it starts from.
    void ZoomSliderOpen();
    // The slider moved: every map takes the zoom (brought into range) once it differs, or always with force.
    void ChangeZoom(bool force);
    void ZoomSliderChange() { ChangeZoom(false); }
    double Zoom() const;
    int32_t OldZoom() const { return mOldZoom; }
    // Sizes the map area to the window's height and tiles the maps when the layout key changed.
    void FitToWindow();
    void ResizeMaps();
    // Centres the map of the session at index on its point at the playback time (none past its end).
    void CenterOnPlayback(int32_t index);
    // A new playback position: every map centres on it and repaints from its cached picture.
    void FollowPlayback(double time);
    // A session's dial turned (degrees, 0 up clockwise) or its scale changed: its map is fitted again.
    void ChangeStartAngle(int32_t index, double degrees);
    void ChangeScale(int32_t index, int32_t scale);
    // The session's plot changed (a new range): its highlight goes and its map is fitted again.
    void Refit(int32_t index);
    // The rule along the area's top.
    void MapAreaPaint(QPainter& g);
    MapCache& Cache() { return mMapCache; }

private:
    DisplayWindow& mWindow;
    SessionSet& mSessions;
    MapCache mMapCache;
    int32_t mMapAreaBottomDiff = 0;
    int32_t mOldZoom = 0;
};
