// A long logger export through the delimited text import: 500,000 rows of 20 columns (an hour and a half at
// 100 Hz), read, split and measured for the grid, then read by a kind of data into its series. Each run
// reports its time against counting the same file's lines in one plain pass, as `wc -l` does, made in the
// same run, and the peak memory it added against the file's size.
#include "../BenchCost.h"
#include "ImportBenchSupport.h"
#include "import/AccelDelimitedImporter.h"
#include "import/DelimitedText.h"
#include "import/SpeedAndHeadingDelimitedImporter.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr int kRows = 500000;
constexpr int kColumns = 20;

struct LongFile {
    LongFile() {
        path = folder.filePath("long.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray header = "time,rpm,mph,lat,long,heading";
        for (int c = 6; c < kColumns; ++c) {
            header += ",ch" + QByteArray::number(c);
        }
        file.write(header + "\r\n");
        QByteArray line;
        for (int r = 0; r < kRows; ++r) {
            const double t = r * 0.01;
            line = QByteArray::number(t, 'f', 2) + ',' + QByteArray::number(3000 + r % 4000) + ',' +
                   QByteArray::number(40 + 20 * std::sin(t / 7), 'f', 3) + ',' +
                   QByteArray::number(0.8 * std::sin(t / 3), 'f', 4) + ',' +
                   QByteArray::number(0.4 * std::cos(t / 5), 'f', 4) + ',' +
                   QByteArray::number(std::fmod(t / 9, 6.28), 'f', 5);
            for (int c = 6; c < kColumns; ++c) {
                line += ',' + QByteArray::number((r * 7 + c * 13) % 10007 * 0.001, 'f', 3);
            }
            file.write(line + "\r\n");
        }
        size = file.size();
    }
    QTemporaryDir folder;
    QString path;
    qint64 size = 0;
};

const LongFile& longFile() {
    static const LongFile file;
    return file;
}

double lineCountSeconds() {
    static const double seconds = BenchCost::LineCount(longFile().path).seconds;
    return seconds;
}

// Times the import of the long file with one kind of data, beside counting its lines, with its peak memory.
template <class Strategy>
void parseAndRead(benchmark::State& state, std::initializer_list<std::pair<const char*, int>> roles,
                  const char* prefsKey) {
    const LongFile& file = longFile();
    const DictionaryPtr section = Dictionary::Create();
    const DictionaryPtr columns = Dictionary::Create();
    for (const auto& [key, column] : roles) {
        columns->SetValue(key, column);
    }
    section->SetValue(prefsKey, columns);

    double seconds = 0;
    long peak = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusBytes("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        const ImportSeries series = importAsTheDialogDoes<Strategy>(file.path, section, 1);
        benchmark::DoNotOptimize(series.times.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = std::max(peak, statusBytes("VmHWM:") - before);
    }
    state.counters["file_MB"] = double(file.size) / (1 << 20);
    state.counters["peak_MB"] = double(peak) / (1 << 20);
    state.counters["peak_per_file_size"] = double(peak) / double(file.size);
    state.counters["line_count_ms"] = lineCountSeconds() * 1000;
    state.counters["ratio_to_line_count"] = seconds / double(state.iterations()) / lineCountSeconds();
}

void BM_LineCount(benchmark::State& state) {
    const QString& path = longFile().path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BenchCost::CountLines(path));
    }
}
BENCHMARK(BM_LineCount)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ParseAndAccelerometer(benchmark::State& state) {
    parseAndRead<AccelDelimitedImporter>(state,
                                         {{"TimeColumn", 0},
                                          {"RPMColumn", 1},
                                          {"MPHColumn", 2},
                                          {"LatAccelColumn", 3},
                                          {"LongAccelColumn", 4}},
                                         "AccelerationPrefs");
}
BENCHMARK(BM_ParseAndAccelerometer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParseAndSpeedAndHeading(benchmark::State& state) {
    parseAndRead<SpeedAndHeadingDelimitedImporter>(
        state, {{"TimeColumn", 0}, {"RPMColumn", 1}, {"MPHColumn", 2}, {"HeadingColumn", 5}},
        "SpeedAndHeadingPrefs");
}
BENCHMARK(BM_ParseAndSpeedAndHeading)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
