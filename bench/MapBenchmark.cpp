// The track map of one hour at 100 Hz (360,000 samples, 30 laps of a figure eight with four segments a lap)
// in a real session window on a 1600 x 1000 screen, as a user has it: shown at 1596 x 950, and maximised.
//   Repaint/<window>/<zoom>: the whole map drawn anew, as a refit, a zoom or changed preferences ask for it
//     (map picture, current-segment highlight, markers, car marker), painted by the window's own paint;
//   Playback/<window>/800: one minute of playback at 800 %, step by step as the playback bar moves it
//     (0.05 s a step): the maps centre on the car and repaint, and the highlight moves to each new segment;
//     longest_ms is the longest step (longest_cpu_ms its CPU time), over_2_frames the steps longer than two
//     frames;
//   ScrollStep/800: the map at 800 % scrolls by 24 px across and 8 px down and repaints;
//   HoverSearch: one pointer move over the map, searching every drawing point.
// Each row gives the mean step's elapsed (Time) and main-thread CPU time (cpu_ms, which other work on the
// machine leaves as it is), and the CPU time of all the process's threads (all_cpu_ms: the map's band threads
// and Qt's own); frame_ratio is a step over a 16.7 ms frame; peak_MB the process's peak memory so far (rows run
// in the order listed); picture_MB the map picture's memory, bands the most bands a picture is drawn in on this
// machine (taskset limits the cores).
#include "BenchCost.h"

#include "app/App.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/SliderThumbs.h"
#include "core/widgets/DblBfrCanvas.h"
#include "map/MapCanvas.h"
#include "map/PictureBands.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionSet.h"

#include "support/GeneratedTracks.h"
#include "support/TempHome.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QToolButton>

#include <sys/resource.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double kFrameSeconds = 0.0167;
constexpr int kShown = 0;
constexpr int kMaximised = 1;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The application, its controller and one session window, made once, on an offscreen screen of 1600 x 1000.
struct Scene {
    std::unique_ptr<App> makeApp() {
        const QString screen = home.path() + QStringLiteral("/screen.json");
        QFile file(screen);
        file.open(QIODevice::WriteOnly);
        file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1600, "height": 1000,
                                   "logicalDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toUtf8());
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
        map = window->GetProxy().Sessions().Pairs()[0].mMap;
        // The laps from their GPS positions, as the Real Pos. button shows them.
        map->ShowRealLocation()->setChecked(true);
        map->ShowRealLocation_Action();
    }

    // The window shown at 1596 x 950 (its frame fills the screen's width) or maximised, its maps fitted once
    // the size settled, at the zoom given, with the playback at `time`.
    void show(int windowState, int zoom, double time) {
        if (windowState == kMaximised) {
            window->showMaximized();
        } else {
            window->showNormal();
            window->resize(1596, 950);
        }
        settle(DisplayWindowProxy::kResizeSettleMs + 50);
        window->ZoomSlider()->SetValue(zoom);
        window->PositionController()->SetCurTime(time);
        settle(0);
    }
    static void settle(int ms) {
        QElapsedTimer waited;
        waited.start();
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        } while (waited.elapsed() < ms);
    }
    static const char* name(int windowState) { return windowState == kMaximised ? "maximised" : "1596x950"; }

    TempHome home;
    std::unique_ptr<App> app = makeApp();
    std::unique_ptr<AppProxy> proxy;
    DisplayWindow* window = nullptr;
    MapCanvas* map = nullptr;
};

Scene& scene() {
    static Scene* made = new Scene();
    return *made;
}

// Runs `step` once per iteration; the counters of the mean step, and the longest one.
template <class Step> void measure(benchmark::State& state, Step step) {
    BenchCost::Cost total;
    BenchCost::Cost longest;
    int overTwoFrames = 0;
    double allCpuSeconds = 0.0;
    for (auto _ : state) {
        const double allCpuStart = processCpuSeconds();
        const BenchCost::Cost cost = BenchCost::Of(step);
        allCpuSeconds += processCpuSeconds() - allCpuStart;
        state.SetIterationTime(cost.seconds);
        total.seconds += cost.seconds;
        total.cpuSeconds += cost.cpuSeconds;
        if (cost.seconds > longest.seconds) {
            longest = cost;
        }
        overTwoFrames += cost.seconds > 2 * kFrameSeconds ? 1 : 0;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["frame_ratio"] = total.seconds / steps / kFrameSeconds;
    state.counters["cpu_ms"] = total.cpuSeconds / steps * 1e3;
    state.counters["all_cpu_ms"] = allCpuSeconds / steps * 1e3;
    state.counters["longest_ms"] = longest.seconds * 1e3;
    state.counters["longest_cpu_ms"] = longest.cpuSeconds * 1e3;
    state.counters["over_2_frames"] = overTwoFrames;
    state.counters["peak_MB"] = peakResidentMB();
}

void Repaint(benchmark::State& state) {
    Scene& s = scene();
    s.show(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 600.0);
    state.SetLabel(Scene::name(static_cast<int>(state.range(0))));
    measure(state, [&s] {
        s.map->RefreshNow();
        QApplication::processEvents();
    });
    if (!s.map->MapPicture()) {
        state.SkipWithError("the map was not painted");
        return;
    }
    state.counters["picture_MB"] = static_cast<double>(s.map->MapPicture()->sizeInBytes()) / 1e6;
    state.counters["area_px"] = static_cast<double>(s.map->DrawArea()->width() * s.map->DrawArea()->height());
    state.counters["bands"] = PictureBands::MachineBands();
}
BENCHMARK(Repaint)
    ->ArgsProduct({{kShown, kMaximised}, {100, 800}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// One minute of playback from 5 s before a segment's end: every step of the playback bar, painted.
void Playback(benchmark::State& state) {
    Scene& s = scene();
    const std::shared_ptr<SessionEntry> entry = s.window->GetProxy().Sessions().Pairs()[0].mSessionEntry;
    const double start = entry->FindSegmentBoundaryEntries(600.0).at(1).time - 5.0;
    s.show(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), start);
    state.SetLabel(Scene::name(static_cast<int>(state.range(0))));
    PlayController* bar = s.window->PositionController();
    measure(state, [bar] {
        bar->SetCurTime(bar->CurTime() + 0.05);
        QApplication::processEvents();
    });
}
BENCHMARK(Playback)
    ->ArgsProduct({{kShown, kMaximised}, {800}})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void ScrollStep(benchmark::State& state) {
    Scene& s = scene();
    s.show(kShown, static_cast<int>(state.range(0)), 600.0);
    QScrollBar* across = s.map->HScroll();
    QScrollBar* down = s.map->VScroll();
    measure(state, [&] {
        across->setValue(across->value() + 24 > across->maximum() ? 0 : across->value() + 24);
        down->setValue(down->value() + 8 > down->maximum() ? 0 : down->value() + 8);
        QApplication::processEvents();
    });
}
BENCHMARK(ScrollStep)->Arg(800)->Unit(benchmark::kMillisecond)->UseManualTime();

void HoverSearch(benchmark::State& state) {
    Scene& s = scene();
    s.show(kShown, 100, 600.0);
    s.map->DrawArea()->events().MouseEnter();
    int step = 0;
    measure(state, [&] { s.map->DrawArea()->events().MouseMove(200 + (step++ % 2), 200); });
    state.counters["points"] =
        static_cast<double>(s.window->GetProxy().Sessions().Pairs()[0].mSessionEntry->GetPoints()->size());
}
BENCHMARK(HoverSearch)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
