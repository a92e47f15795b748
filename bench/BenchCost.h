#pragma once

// Timing helpers the benchmarks share: a step's cost in elapsed time and in the calling thread's CPU time
// (which a machine shared with other work leaves as it is), the best of several runs, and the yardsticks the
// readers are compared with: reading a file's bytes, and counting its lines.

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace BenchCost {

inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Cost {
    double seconds = 0;
    double cpuSeconds = 0;
};

// One run of `step`.
template <class Step> Cost Of(Step step) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    step();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            threadCpuSeconds() - cpuStart};
}

// The least of each figure over `runs` runs of `step`.
template <class Step> Cost BestOf(int runs, Step step) {
    Cost best{1e9, 1e9};
    for (int i = 0; i < runs; ++i) {
        const Cost run = Of(step);
        best.seconds = std::min(best.seconds, run.seconds);
        best.cpuSeconds = std::min(best.cpuSeconds, run.cpuSeconds);
    }
    return best;
}

// The best of twenty whole-file reads: the file is in the page cache, as it is for a reader, so this is
// the cost of getting the bytes, not of the disk.
inline Cost ReadBytes(const QString& path) {
    return BestOf(20, [&path] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    });
}

// A file's lines, counted in one pass through a buffer of a fixed size, as `wc -l` counts them: the least a
// reader of the text does, without the time and memory of holding the whole file. -1 when it cannot be read.
inline int64_t CountLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return -1;
    }
    std::vector<char> buffer(128 * 1024);
    int64_t lines = 0;
    for (qint64 n = 0; (n = file.read(buffer.data(), static_cast<qint64>(buffer.size()))) > 0;) {
        const char* const end = buffer.data() + n;
        for (const char* p = buffer.data(); (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));
             ++p) {
            ++lines;
        }
    }
    return lines;
}

// The best of twenty line counts, the file in the page cache as it is for a reader.
inline Cost LineCount(const QString& path) {
    return BestOf(20, [&path] { benchmark::DoNotOptimize(CountLines(path)); });
}

} // namespace BenchCost
