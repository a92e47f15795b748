// The track map of one hour at 100 Hz (360,000 samples, 30 laps of a figure eight with
// four segments a lap) in a real session window, 1200 x 800:
//   Repaint/100, Repaint/800: the map picture drawn anew (ribbon, path, ticks, 60-foot
//     mark), the current-segment highlight rebuilt, markers and car marker;
//   ScrollStep/800: the map at 800 % scrolls by 24 px across and 8 px down (back at the
//     ends of the ranges) and repaints: the picture moves and the strip scrolled into
//     view is drawn;
//   ReplayStep: the playback moves on by 0.05 s and the map repaints from its pictures;
//   HoverSearch: one pointer move over the map, searching every drawing point.
// Counters: frame_ratio is the time per operation over a 16.7 ms frame; picture_MB the
// map picture's memory (the visible part of the map).
#include "app/App.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "charts/PlayController.h"
#include "charts/SliderThumbs.h"
#include "core/widgets/DblBfrCanvas.h"
#include "map/MapCanvas.h"

#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionSet.h"
#include <QToolButton>

#include "support/GeneratedTracks.h"
#include "support/TempHome.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include <memory>

namespace {

constexpr double kFrameSeconds = 0.0167;

// The application, its controller and one session window, made once.
struct Scene {
    static std::unique_ptr<App> makeApp() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_map";
        static char* argv[] = {name, nullptr};
        return std::make_unique<App>(argc, argv);
    }

    Scene() {
        AppProxy::Services services;
        services.readers = ReaderRegistry({});
        proxy =
            std::make_unique<AppProxy>(*app, app->SharedMenus(), app->SharedMenuBar(), std::move(services));
        app->Register();
        SliderThumbs::SetProgramPictures([] { return BundleResources::Shared().SliderThumbPictures(); });
        window = new DisplayWindow(makeTrack({.shape = TrackShape::FigureEight,
                                              .samples = 360000,
                                              .samplesPerSecond = 100,
                                              .latG = 0.6,
                                              .longG = {0.3, 0.35, -0.4, 0.2},
                                              .title = "Hour",
                                              .straights = 4,
                                              .laps = 30}),
                                   FolderItem());
        window->resize(1200, 800);
        QCoreApplication::processEvents();
        map = window->GetProxy().Sessions().Pairs()[0].mMap;
        // The laps from their GPS positions, as the Real Pos. button shows them.
        map->ShowRealLocation()->setChecked(true);
        map->ShowRealLocation_Action();
        target = QImage(map->DrawArea()->size(), QImage::Format_RGB32);
    }
    void paint() {
        QPainter g(&target);
        map->DrawArea()->PaintInto(g);
    }

    TempHome home;
    std::unique_ptr<App> app = makeApp();
    std::unique_ptr<AppProxy> proxy;
    DisplayWindow* window = nullptr;
    MapCanvas* map = nullptr;
    QImage target;
};

Scene& scene() {
    static Scene* made = new Scene();
    return *made;
}

void reportFrames(benchmark::State& state, double seconds) {
    state.counters["frame_ratio"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void Repaint(benchmark::State& state) {
    Scene& s = scene();
    s.map->SetZoom(static_cast<double>(state.range(0)));
    s.window->PositionController()->SetCurTime(600.0);
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        s.map->RefreshNow();
        s.map->DrawArea()->RefreshNow(true);
        s.paint();
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    reportFrames(state, seconds);
    state.counters["picture_MB"] = static_cast<double>(s.map->MapPicture()->sizeInBytes()) / 1e6;
    state.counters["area_px"] = static_cast<double>(s.map->DrawArea()->width() * s.map->DrawArea()->height());
}
BENCHMARK(Repaint)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScrollStep(benchmark::State& state) {
    Scene& s = scene();
    s.map->SetZoom(static_cast<double>(state.range(0)));
    s.window->PositionController()->SetCurTime(600.0);
    s.map->RefreshNow();
    s.paint();
    QScrollBar* across = s.map->HScroll();
    QScrollBar* down = s.map->VScroll();
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        across->setValue(across->value() + 24 > across->maximum() ? 0 : across->value() + 24);
        down->setValue(down->value() + 8 > down->maximum() ? 0 : down->value() + 8);
        s.paint();
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    reportFrames(state, seconds);
}
BENCHMARK(ScrollStep)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReplayStep(benchmark::State& state) {
    Scene& s = scene();
    s.map->SetZoom(100);
    double t = 100.0;
    s.window->PositionController()->SetCurTime(t);
    s.map->DrawArea()->RefreshNow(true);
    s.paint();
    double seconds = 0.0;
    for (auto _ : state) {
        t = t >= 3500.0 ? 100.0 : t + 0.05;
        QElapsedTimer timer;
        timer.start();
        s.window->PositionController()->SetCurTime(t);
        s.map->DrawArea()->RefreshNow(true);
        s.paint();
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    reportFrames(state, seconds);
}
BENCHMARK(ReplayStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void HoverSearch(benchmark::State& state) {
    Scene& s = scene();
    s.map->SetZoom(100);
    s.map->DrawArea_MouseEnter();
    int step = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        s.map->DrawArea_MouseMove(200 + (step++ % 2), 200);
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    reportFrames(state, seconds);
    state.counters["points"] =
        static_cast<double>(s.window->GetProxy().Sessions().Pairs()[0].mSessionEntry->GetPoints()->size());
}
BENCHMARK(HoverSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
