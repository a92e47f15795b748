// The closing sequence every reader's load ends with (auto-crop, then maxima with the
// computed speed and beacons, twice as the load duty asks) over one hour of samples at
// 100 per second, reported per sample and as a multiple of one plain pass that reads
// each sample's longitudinal g through the session interface (in elapsed time, and in the
// thread's CPU time, which a machine shared with other work leaves as it is).

#include "../BenchCost.h"
#include "support/FakeAccelData.h"

#include <benchmark/benchmark.h>

#include <cmath>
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

// The best of ten passes over all raw samples (the crop range is opened up first).
BenchCost::Cost plainPassCost(FakeAccelData& session) {
    session.RawSampleSetStart(0);
    session.RawSampleSetEnd(session.RawSampleCount() - 1);
    return BenchCost::BestOf(10, [&session] {
        double sum = 0;
        for (int32_t i = 0; i < session.RawSampleCount(); ++i) {
            sum += session.GetSample(i).LongG();
        }
        benchmark::DoNotOptimize(sum);
    });
}

void BM_LoadClosingSequence(benchmark::State& state) {
    FakeAccelData session;
    session.Fill(hourOfDriving(), {.samplesPerSecond = kRate});
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const BenchCost::Cost load = BenchCost::Of([&session] { session.FinishLoad(); });
        seconds += load.seconds;
        cpuSeconds += load.cpuSeconds;
    }
    state.counters["cropped_samples"] = session.SampleCount();
    const auto loads = static_cast<double>(state.iterations());
    const double perLoad = seconds / loads;
    const BenchCost::Cost plainPass = plainPassCost(session);
    state.counters["ns_per_sample"] = perLoad / kSamples * 1e9;
    state.counters["plain_pass_ns_per_sample"] = plainPass.seconds / kSamples * 1e9;
    state.counters["x_plain_pass"] = perLoad / plainPass.seconds;
    state.counters["x_plain_pass_cpu"] = cpuSeconds / loads / plainPass.cpuSeconds;
}

BENCHMARK(BM_LoadClosingSequence)->Unit(benchmark::kMillisecond);

} // namespace
