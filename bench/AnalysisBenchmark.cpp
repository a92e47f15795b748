// One hour at 100 Hz (360,000 samples): the cost of a full display cache build (the
// computed points, then the worker's drawing points, beacon points and 60-foot point)
// against one plain pass over the samples, what a built entry holds, and the cost of a
// rebuild after a zoom or a refit.
#include "analysis/SessionEntry.h"
#include "data/AccelDataEntry.h"
#include "support/FakeAccelData.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kSamples = 360000;
constexpr int kRate = 100;
// The map of one session in a session window shown at 1596 x 950 on a 1600 x 1000 screen.
constexpr int kMapWidth = 1581;
constexpr int kMapHeight = 801;

// A lap-like drive: accelerating and braking, cornering left and right.
std::shared_ptr<FakeAccelData> hourAt100Hz() {
    static const std::shared_ptr<FakeAccelData> session = [] {
        std::vector<FakeSample> samples(kSamples);
        for (int i = 1; i < kSamples; ++i) {
            const double t = static_cast<double>(i) / kRate;
            samples[i].longG = 0.25 * std::sin(t / 7.0) + 0.05;
            samples[i].latG = 0.45 * std::sin(t / 11.0);
            samples[i].vertG = 1.0 + 0.02 * std::sin(t);
            samples[i].rpm = 3000 + static_cast<int32_t>(2000 * std::sin(t / 5.0));
        }
        auto made = std::make_shared<FakeAccelData>();
        made->Fill(samples, {.samplesPerSecond = kRate, .rpm = true});
        made->UpdateMaximums();
        made->UpdateBeacons();
        return made;
    }();
    return session;
}

rusage resourceUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

double peakResidentBytes() {
    return static_cast<double>(resourceUsage().ru_maxrss) * 1024.0;
}

// The resident memory now.
double residentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// One plain pass: every value a computed point is made from, read once per sample.
double plainPass(const AccelData& session) {
    double sum = 0.0;
    for (int32_t i = 0; i < session.SampleCount(); ++i) {
        const AccelDataEntry& sample = session.GetSample(i);
        sum += sample.LongG() + sample.LatG() + sample.VertG() + sample.MPH() + sample.RPM();
    }
    return sum;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of ten plain passes, the yardstick of the ratios below.
double plainPassSeconds(const AccelData& session) {
    double best = 1e9;
    for (int repeat = 0; repeat < 10; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainPass(session));
        best = std::min(best, secondsSince(start));
    }
    return best;
}

void PlainPass(benchmark::State& state) {
    const auto session = hourAt100Hz();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainPass(*session));
    }
    state.counters["samples/s"] = benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond);

void ComputedPoints(benchmark::State& state) {
    const auto session = hourAt100Hz();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SessionEntry::CalcFullDataPoints(session.get(), false, 0.0, 100.0));
    }
}
BENCHMARK(ComputedPoints)->Unit(benchmark::kMillisecond);

// From a new entry to its first completed build, as the session window sees it: the
// computed points on the caller's thread, then the background build.
// Run it alone (--benchmark_filter=FullCacheBuild) for the memory figures: the peak
// before it is that of the session itself.
void FullCacheBuild(benchmark::State& state) {
    const auto session = hourAt100Hz();
    static const double residentBefore = peakResidentBytes();
    const long faultsBefore = resourceUsage().ru_minflt;
    // A fixed threshold (glibc raises it as large blocks are freed) maps every large array
    // when made and unmaps it when freed, so the resident difference across a build is what
    // the entry holds, not what it took from memory freed before.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    double seconds = 0.0;
    double heldBytes = 0.0;
    for (auto _ : state) {
        const double residentAtStart = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        SessionEntry entry(session);
        entry.Prepared(true);
        entry.Resize(kMapWidth, kMapHeight);
        benchmark::DoNotOptimize(entry.GetSamples());
        seconds += secondsSince(start);
        heldBytes += residentBytes() - residentAtStart;
    }
    // Wall time: the build runs on a worker and helpers, so CPU time of this thread
    // would leave most of it out.
    state.counters["x_plain_pass"] =
        seconds / static_cast<double>(state.iterations()) / plainPassSeconds(*session);
    state.counters["peak MB"] = peakResidentBytes() / 1e6;
    state.counters["bytes/sample"] = (peakResidentBytes() - residentBefore) / kSamples;
    // What a built entry keeps: its computed points, chart samples, speeds and display caches.
    state.counters["held bytes/sample"] = heldBytes / static_cast<double>(state.iterations()) / kSamples;
    state.counters["page faults"] = benchmark::Counter(
        static_cast<double>(resourceUsage().ru_minflt - faultsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FullCacheBuild)->Unit(benchmark::kMillisecond);

// A rebuild alone: what every change of the plot costs, with the page faults of the memory
// it touches for the first time.
template <class Change> void rebuilds(benchmark::State& state, Change change) {
    SessionEntry entry(hourAt100Hz());
    entry.Prepared(true);
    entry.Resize(kMapWidth, kMapHeight);
    entry.GetSamples();
    const long faultsBefore = resourceUsage().ru_minflt;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        change(entry, flip);
        benchmark::DoNotOptimize(entry.GetPoints());
    }
    state.counters["page faults"] = benchmark::Counter(
        static_cast<double>(resourceUsage().ru_minflt - faultsBefore), benchmark::Counter::kAvgIterations);
}

// A zoom change.
void Rebuild(benchmark::State& state) {
    rebuilds(state, [](SessionEntry& entry, bool flip) { entry.SetZoom(flip ? 200.0 : 100.0); });
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond);

// A refit to a new size (the session window's resize).
void Refit(benchmark::State& state) {
    rebuilds(state, [](SessionEntry& entry, bool flip) {
        entry.Resize(kMapWidth - (flip ? 20 : 0), kMapHeight - (flip ? 10 : 0));
    });
}
BENCHMARK(Refit)->Unit(benchmark::kMillisecond);

} // namespace
