// A session window comparing three sessions of one hour at 100 Hz (360,000 samples each) with the chart panel
// open and the strip chart at its maximum zoom: the cost of one replay step (the playback position moves by
// 0.05 s and every view is brought up to date and painted) and of one live-resize step, each against a
// 16.7 ms frame, the refit once a resize settles, and the process's peak memory. Runs offscreen in a
// temporary home, the window shown at 1596 x 950 on a 1600 x 1000 screen (each label says the size it got).
#include "../BenchScreen.h"
#include "app/App.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/SliderThumbs.h"
#include "charts/StripCanvas.h"
#include "window/ChartPanel.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"

#include "support/FakeAccelData.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>

namespace {

constexpr int kSamples = 360000;
constexpr int kRate = 100;
constexpr double kFrameSeconds = 1.0 / 60.0;

// A lap-like drive with a dead-reckoned track; each session a little different.
std::shared_ptr<FakeAccelData> hourAt100Hz(int variant) {
    std::vector<FakeSample> samples(kSamples);
    for (int i = 1; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[i].longG = 0.25 * std::sin(t / (7.0 + variant)) + 0.05;
        samples[i].latG = 0.45 * std::sin(t / (11.0 + variant));
        samples[i].vertG = 1.0 + 0.02 * std::sin(t);
        samples[i].rpm = 3000 + static_cast<int32_t>(2000 * std::sin(t / 5.0));
    }
    auto session = std::make_shared<FakeAccelData>();
    session->Load(
        samples,
        {.samplesPerSecond = kRate, .rpm = true, .title = QStringLiteral("Hour %1").arg(variant + 1)});
    return session;
}

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The program's controller and one window, made once for all the benchmarks.
struct Fixture {
    Fixture() {
        BenchScreen::UseUserScreen();
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        static int argc = 1;
        static char name[] = "bench_window";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<App>(argc, argv);
        proxy = std::make_unique<AppProxy>(*app, app->SharedMenus(), app->SharedMenuBar());
        app->Register();
        SliderThumbs::SetProgramPictures([] { return BundleResources::Shared().SliderThumbPictures(); });
        window = new DisplayWindow(hourAt100Hz(0), FolderItem());
        window->GetProxy().AddData(hourAt100Hz(1), FolderItem());
        window->GetProxy().AddData(hourAt100Hz(2), FolderItem());
        window->setWindowState(Qt::WindowNoState);
        window->show();
        window->DiscloseAddlInfo()->click();
        while (!window->GetProxy().Charts().PlannedSteps().empty()) {
            window->GetProxy().Charts().AnimationTimerAction();
        }
        // Opening the chart panel made the window taller: the user's size comes after it.
        window->resize(BenchScreen::kShownWindow);
        window->GetProxy().HandleResized();
        window->StripCanvas1()->StripSlider()->SetValue(window->StripCanvas1()->StripSlider()->Maximum());
        QApplication::processEvents();
        shown = window->size();
    }
    ~Fixture() {
        delete window;
        proxy.reset();
        app.reset();
    }

    QTemporaryDir home;
    std::unique_ptr<App> app;
    std::unique_ptr<AppProxy> proxy;
    DisplayWindow* window = nullptr;
    QSize shown; // what the screen let the window have
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

template <class Step> void frames(benchmark::State& state, Step step) {
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        QApplication::processEvents(); // the views paint what the step asked for
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perStep = seconds / static_cast<double>(state.iterations());
    state.counters["ms/step"] = perStep * 1e3;
    state.counters["x_frame"] = perStep / kFrameSeconds;
    state.counters["peak MB"] = peakResidentMB();
    state.SetLabel("shown at " + BenchScreen::SizeText(fixture().shown));
}

void ReplayStep(benchmark::State& state) {
    PlayController* bar = fixture().window->PositionController();
    double time = 600.0;
    frames(state, [&] {
        time = time + 0.05 > bar->EndTime() ? 0.0 : time + 0.05;
        bar->SetCurTime(time);
    });
}
BENCHMARK(ReplayStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// A step of a drag already under way: the first step of a resize refits at once (timed below), those that
// follow within the settle time show the pictures already made.
void LiveResizeStep(benchmark::State& state) {
    DisplayWindow* window = fixture().window;
    int grow = 0;
    const auto step = [&] {
        grow = (grow + 1) % 20;
        window->resize(BenchScreen::kShownWindow - QSize(grow, grow));
    };
    step(); // the drag starts, untimed
    QApplication::processEvents();
    frames(state, step);
}
BENCHMARK(LiveResizeStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The refit once the edge stops: a resize after a pause, with its maps and charts painted from new caches
// (built off the main thread; the paint waits for them).
void ResizeRefit(benchmark::State& state) {
    DisplayWindow* window = fixture().window;
    bool wide = false;
    frames(state, [&] {
        wide = !wide;
        window->resize(wide ? BenchScreen::kShownWindow : BenchScreen::kShownWindow - QSize(20, 0));
        window->GetProxy().HandleResized(); // what the settle timer runs
    });
}
BENCHMARK(ResizeRefit)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
