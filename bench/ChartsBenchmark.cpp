// The chart views of a session window with three sessions of one hour at 100 Hz (360,000 samples each):
// one full redraw of the three-strip chart (at zoom 100 and at the largest zoom, scrolled to the middle)
// and one playback step of the g-g plot (its cached traces copied, trails and markers drawn anew), against a
// frame of 16.7 ms. Counters: samples visited per redraw, and the redraw's share of one frame. The views have
// their sizes in a session window shown at 1596 x 950 (bench_window's).
#include "BenchScreen.h"
#include "SessionChartOwner.h"

#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/StripCanvas.h"
#include "support/FakeAccelData.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <chrono>
#include <cmath>

namespace {

constexpr int kSamples = 360000;
constexpr int kRate = 100;
constexpr double kFrameSeconds = 1.0 / 60;
// The strip chart and the g-g plot in a session window shown at BenchScreen::kShownWindow.
constexpr QSize kStripChart(1372, 225);
constexpr QSize kGgPlot(225, 225);

void ensureApp() {
    static int argc = 1;
    static char name[] = "bench_charts";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            BenchScreen::UseUserScreen();
        }
        new QApplication(argc, argv);
    }
}

// A lap-like drive per session, each a little different.
std::shared_ptr<SessionEntry> hourAt100Hz(int variant) {
    std::vector<FakeSample> samples(kSamples);
    for (int i = 1; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate + variant * 3.0;
        samples[i].longG = 0.25 * std::sin(t / 7.0) + 0.05;
        samples[i].latG = 0.45 * std::sin(t / 11.0);
        samples[i].vertG = 1.0 + 0.02 * std::sin(t);
        samples[i].rpm = 3000 + static_cast<int32_t>(2000 * std::sin(t / 5.0));
    }
    auto data = std::make_shared<FakeAccelData>();
    data->Fill(samples, {.samplesPerSecond = kRate, .rpm = true});
    data->UpdateMaximums();
    data->UpdateBeacons();
    auto entry = std::make_shared<SessionEntry>(data, 400, 400, false);
    entry->GetSamples();
    return entry;
}

SessionChartOwner& threeSessions() {
    static SessionChartOwner owner = [] {
        SessionChartOwner made;
        for (int v = 0; v < 3; ++v) {
            made.sessions.push_back(hourAt100Hz(v));
        }
        made.time = 1800;
        return made;
    }();
    return owner;
}

void reportFrame(benchmark::State& state, double seconds, double visited) {
    const double perRedraw = seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_redraw"] = perRedraw * 1000;
    state.counters["samples_visited"] = visited;
    state.counters["frame_ratio"] = perRedraw / kFrameSeconds;
}

// arg 0: zoom 100; arg 1: the largest zoom (about 40 pixels per second), scrolled to the middle.
void StripChartRedraw(benchmark::State& state) {
    ensureApp();
    SessionChartOwner& owner = threeSessions();
    StripCanvas chart;
    owner.attach(chart);
    chart.CacheImage = true;
    chart.resize(kStripChart);
    chart.show();
    if (state.range(0) == 1) {
        chart.StripSlider()->SetValue(chart.StripSlider()->Maximum());
        chart.AreaScroller()->setValue(chart.AreaScroller()->maximum() / 2);
    }
    QImage target(chart.Content()->size(), QImage::Format_RGB32);
    QPainter g(&target);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        chart.RefreshNow();
        chart.Content()->PaintInto(g);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportFrame(state, seconds, static_cast<double>(chart.SamplesVisited()));
    state.SetLabel(state.range(0) == 1 ? "zoom " + std::to_string(int(chart.StripSlider()->Value()))
                                       : "zoom 100");
}
BENCHMARK(StripChartRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Repaints of a 225-pixel g-g plot over the three sessions; beforeEach runs untimed before each repaint
// except what it leaves to the plot.
template <class BeforeEach> double timePlotRepaints(benchmark::State& state, BeforeEach beforeEach) {
    SessionChartOwner& owner = threeSessions();
    G_GCircleCanvas plot;
    owner.attach(plot);
    plot.resize(kGgPlot);
    QImage target(plot.size(), QImage::Format_RGB32);
    QPainter g(&target);
    plot.PaintInto(g); // the traces, once
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        beforeEach(owner, plot);
        plot.RefreshNow(true);
        plot.PaintInto(g);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds;
}

// One playback step: the time moves on 0.05 s and the plot repaints over its cached traces.
void GgPlaybackStep(benchmark::State& state) {
    ensureApp();
    const double seconds = timePlotRepaints(state, [](SessionChartOwner& owner, G_GCircleCanvas&) {
        owner.time = owner.time >= 3500 ? 100 : owner.time + 0.05;
    });
    // Per session: the bisection, then the trail from 1 s before to 3 s after the sample.
    reportFrame(state, seconds, 3 * (std::ceil(std::log2(kSamples)) + 4.0 * kRate));
}
BENCHMARK(GgPlaybackStep)->Unit(benchmark::kMillisecond);

// Off the playback path: the traces of every sample, drawn again after ClearCache.
void GgTraceRebuild(benchmark::State& state) {
    ensureApp();
    const double seconds =
        timePlotRepaints(state, [](SessionChartOwner&, G_GCircleCanvas& plot) { plot.ClearCache(); });
    reportFrame(state, seconds, 3.0 * kSamples);
}
BENCHMARK(GgTraceRebuild)->Unit(benchmark::kMillisecond);

} // namespace
