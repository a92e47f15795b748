// The closing sequence every reader's load ends with (auto-crop, then maxima with the
// computed speed and beacons, twice as the load duty asks) over one hour of samples at
// 100 per second, reported per sample and as a multiple of one plain pass that reads
// each sample's longitudinal g through the session interface (in elapsed time, and in the
// thread's CPU time, which a machine shared with other work leaves as it is).

#include "support/FakeAccelData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

namespace {

constexpr int32_t kRate = 100;
constexpr int32_t kSamples = 3600 * kRate;

// A plausible drive: standing, a launch through the gears, an hour of corners and
// straights with road noise, then a hard stop and standing again.
std::vector<FakeSample> hourOfDriving() {
    std::mt19937 random(6);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::vector<FakeSample> samples(kSamples);
    for (int32_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        FakeSample& s = samples[static_cast<size_t>(i)];
        if (t < 10) {
            s.longG = 0.0;
        } else if (t < 40) {
            s.longG = 0.45 - 0.01 * (t - 10) + (std::fmod(t - 10, 8.0) < 0.3 ? -0.2 : 0.0);
        } else if (t < 3560) {
            s.longG = 0.15 * std::sin(t / 7.0);
            s.latG = 0.8 * std::sin(t / 11.0);
        } else if (t < 3570) {
            s.longG = -0.9;
        }
        s.longG += noise(random);
        s.latG += noise(random);
        s.vertG = 1.0 + noise(random);
        s.rpm = 2000 + static_cast<int32_t>(3000 * std::abs(std::sin(t / 5.0)));
    }
    return samples;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Cost {
    double seconds = 1e9;
    double cpuSeconds = 1e9;
};

// The best of ten passes over all raw samples (the crop range is opened up first).
Cost plainPassCost(FakeAccelData& session) {
    session.RawSampleSetStart(0);
    session.RawSampleSetEnd(session.RawSampleCount() - 1);
    Cost best;
    for (int repeat = 0; repeat < 10; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        double sum = 0;
        for (int32_t i = 0; i < session.RawSampleCount(); ++i) {
            sum += session.GetSample(i).LongG();
        }
        benchmark::DoNotOptimize(sum);
        best.cpuSeconds = std::min(best.cpuSeconds, threadCpuSeconds() - cpuStart);
        best.seconds = std::min(
            best.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_LoadClosingSequence(benchmark::State& state) {
    FakeAccelData session;
    session.Fill(hourOfDriving(), {.samplesPerSecond = kRate});
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        session.FinishLoad();
        cpuSeconds += threadCpuSeconds() - cpuStart;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["cropped_samples"] = session.SampleCount();
    const auto loads = static_cast<double>(state.iterations());
    const double perLoad = seconds / loads;
    const Cost plainPass = plainPassCost(session);
    state.counters["ns_per_sample"] = perLoad / kSamples * 1e9;
    state.counters["plain_pass_ns_per_sample"] = plainPass.seconds / kSamples * 1e9;
    state.counters["x_plain_pass"] = perLoad / plainPass.seconds;
    state.counters["x_plain_pass_cpu"] = cpuSeconds / loads / plainPass.cpuSeconds;
}

BENCHMARK(BM_LoadClosingSequence)->Unit(benchmark::kMillisecond);

} // namespace
