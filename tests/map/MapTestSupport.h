#pragma once

#include "analysis/SessionEntry.h"
#include "map/MapCanvas.h"
#include "map/MapProvider.h"
#include "support/GeneratedTracks.h"
#include "support/RecordingDevice.h"

#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>

#include <memory>
#include <vector>

class App;

// The suite's application object (the program's own, so that the application controller
// can run in it), made on first use; widgets run offscreen.
App& mapTestApp();
// A base for fixtures whose members are widgets: the application comes first.
struct WithMapTestApp {
    WithMapTestApp() { mapTestApp(); }
};

// A session entry as the window keeps one: prepared, fitted to the map's drawing area.
// With useLocation it draws the GPS positions (when the data has them).
std::shared_ptr<SessionEntry> makeEntry(std::shared_ptr<AccelData> data, bool useLocation = true,
                                        int32_t width = 335, int32_t height = 172);

// A provider for one or more maps, with a playback time and a current map the test sets.
class FakeMapProvider : public MapProvider {
public:
    struct Shown {
        MapCanvas* map = nullptr;
        std::shared_ptr<SessionEntry> entry;
        FolderItem file;
    };
    std::vector<Shown> shown;
    double markerTime = 0.0;
    MapCanvas* current = nullptr;
    int clearCacheCalls = 0;
    int embellishCalls = 0;
    // What each embellishment drew over: the scroll values given.
    std::vector<std::pair<int32_t, int32_t>> embellishOffsets;

    void add(MapCanvas& map, std::shared_ptr<SessionEntry> entry, FolderItem file = {});

    void MapProviderClearCacheData(MapCanvas&, const std::shared_ptr<SessionEntry>&) override {
        ++clearCacheCalls;
    }
    void MapProviderEmbellishSession(MapCanvas&, QPainter&, const std::shared_ptr<SessionEntry>&, int32_t h,
                                     int32_t v) override {
        ++embellishCalls;
        embellishOffsets.emplace_back(h, v);
    }
    double MapProviderGetMarkerTime() override { return markerTime; }
    std::shared_ptr<SessionEntry> MapProviderGetSessionEntry(MapCanvas& map) override;
    FolderItem MapProviderGetSessionFile(MapCanvas& map) override;
    double MapProviderGetZoom() override { return 100.0; }
    bool MapProviderIsCurrentEntry(MapCanvas& map) override { return &map == current; }
};

// The map's drawing area painted as the screen shows it (cached picture, then overpaint).
QImage renderDrawArea(MapCanvas& map);

// One map with its provider and session, set up in the order the session window uses.
struct MapRig {
    explicit MapRig(std::shared_ptr<SessionEntry> entry, FolderItem file = {});
    // The drawing area painted as the screen shows it (cached picture, then overpaint).
    QImage render();

    FakeMapProvider provider;
    std::unique_ptr<MapCanvas> map;
    std::shared_ptr<SessionEntry> entry;
};

// A drawing point with the values the drawing routines read.
DataPoint pointAt(double x, double y, double time, int32_t degAngle = 0, double acceleration = 0.0,
                  double cornering = 0.0);
