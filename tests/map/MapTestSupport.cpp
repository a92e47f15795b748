/*
 * Shared pieces for the map tests: one application object made on first use, session entries
 * prepared and sized for the map, a fake provider that answers each map's questions from a list of
 * registered maps, and drawing points with chosen values. MapRig keeps the order that matters. The
 * application exists before the canvas, the provider has the map registered before the canvas is
 * given it, and only then is the visible area filled.
 */
#include "MapTestSupport.h"

#include "app/App.h"
#include "core/widgets/DblBfrCanvas.h"

#include <QPainter>

#include <cmath>
#include <numbers>

App& mapTestApp() {
    static int argc = 1;
    static char name[] = "test_map";
    static char* argv[] = {name, nullptr};
    // The offscreen platform is set only when none is given, so the environment can still choose
    // another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static App* app = new App(argc, argv);
    return *app;
}

std::shared_ptr<SessionEntry> makeEntry(std::shared_ptr<AccelData> data, bool useLocation, int32_t width,
                                        int32_t height) {
    auto entry = std::make_shared<SessionEntry>(std::move(data));
    entry->Prepared(true);
    entry->Resize(width, height);
    entry->SetUseLocationData(useLocation, width, height);
    return entry;
}

void FakeMapProvider::add(MapCanvas& map, std::shared_ptr<SessionEntry> entry, FolderItem file) {
    shown.push_back({&map, std::move(entry), std::move(file)});
}

std::shared_ptr<SessionEntry> FakeMapProvider::MapProviderGetSessionEntry(MapCanvas& map) {
    // A linear search in which the first registration for a map wins; a map never added gets null.
    for (const Shown& s : shown) {
        if (s.map == &map) {
            return s.entry;
        }
    }
    return nullptr;
}

FolderItem FakeMapProvider::MapProviderGetSessionFile(MapCanvas& map) {
    for (const Shown& s : shown) {
        if (s.map == &map) {
            return s.file;
        }
    }
    return {};
}

MapRig::MapRig(std::shared_ptr<SessionEntry> e, FolderItem file)
    : map((mapTestApp(), std::make_unique<MapCanvas>())), entry(e) {
    provider.add(*map, std::move(e), std::move(file));
    map->SetProvider(&provider);
    map->FillVisibleArea();
}

QImage renderDrawArea(MapCanvas& map) {
    DblBfrCanvas* area = map.DrawArea();
    QImage image(area->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    area->PaintInto(g);
    return image;
}

QImage MapRig::render() {
    return renderDrawArea(*map);
}

DataPoint pointAt(double x, double y, double time, int32_t degAngle, double acceleration, double cornering) {
    DataPoint p;
    p.X = x;
    p.Y = y;
    p.time = time;
    p.setAngle(degAngle * std::numbers::pi / 180.0);
    p.degAngle = degAngle;
    p.acceleration = acceleration;
    p.cornering = cornering;
    return p;
}
