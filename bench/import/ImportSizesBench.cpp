// Large delimited files through the import, at growing sizes: the file read and split, the grid's column
// width measured, and the mapped columns read into the series the dialog hands over on OK. Two row shapes:
// the logger export of the import benchmark (20 columns, about 120 bytes a row) and short cells
// ("0.01,1,...", about 20 bytes a row), where per-cell bookkeeping weighs most. Time and peak memory are
// reported per size and as ratios to the first (smallest) size; both should grow linearly, and the peak stay
// within about 3x the file.
//
// Sizes in MB come from VELMORA_IMPORT_BENCH_MB (comma-separated, default "64,256,1024"); the files are
// generated into VELMORA_IMPORT_BENCH_DIR (default: a temporary folder) and removed afterwards.
#include "ImportBenchSupport.h"
#include "import/AccelDelimitedImporter.h"
#include "import/DelimitedText.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Shape { LoggerRows, ShortCells };

std::vector<int> sizesInMB() {
    const char* setting = std::getenv("VELMORA_IMPORT_BENCH_MB");
    const QByteArray text = setting && *setting ? QByteArray(setting) : QByteArray("64,256,1024");
    std::vector<int> sizes;
    for (const QByteArray& part : text.split(',')) {
        if (const int mb = part.trimmed().toInt(); mb > 0) {
            sizes.push_back(mb);
        }
    }
    return sizes;
}

// Seconds as fixed-point hundredths: formatting them is cheap, so generating a gigabyte takes seconds.
void appendTime(QByteArray& out, int64_t hundredths) {
    char buffer[32];
    const int n =
        std::snprintf(buffer, sizeof buffer, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                      static_cast<long long>(hundredths % 100));
    out.append(buffer, n);
}

// The rest of a logger row after its time: rpm, mph, lateral, longitudinal, heading and 14 more channels.
QByteArray loggerTail(int r) {
    const double t = r * 0.01;
    QByteArray tail = ',' + QByteArray::number(3000 + r % 4000) + ',' +
                      QByteArray::number(40 + 20 * std::sin(t / 7), 'f', 3) + ',' +
                      QByteArray::number(0.8 * std::sin(t / 3), 'f', 4) + ',' +
                      QByteArray::number(0.4 * std::cos(t / 5), 'f', 4) + ',' +
                      QByteArray::number(std::fmod(t / 9, 6.28), 'f', 5);
    for (int c = 6; c < 20; ++c) {
        tail += ',' + QByteArray::number((r * 7 + c * 13) % 10007 * 0.001, 'f', 3);
    }
    return tail + "\r\n";
}

QString writeFile(const QString& folder, Shape shape, int megabytes) {
    const QString path = QStringLiteral("%1/%2-%3.csv")
                             .arg(folder, shape == Shape::LoggerRows ? "rows" : "short")
                             .arg(megabytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::vector<QByteArray> tails;
    for (int r = 0; r < 997; ++r) {
        tails.push_back(shape == Shape::LoggerRows ? loggerTail(r) : QByteArray(",1,2,3,4,5,6,7\n"));
    }
    const qint64 target = qint64(megabytes) << 20;
    QByteArray block;
    block.reserve(1 << 22);
    int64_t row = 0;
    for (qint64 written = 0; written < target;) {
        block.clear();
        while (block.size() < (1 << 22) - 256 && written + block.size() < target) {
            appendTime(block, row + 1);
            block += tails[static_cast<size_t>(row % 997)];
            ++row;
        }
        file.write(block);
        written += block.size();
    }
    return path;
}

// What the dialog does from opening the file to OK: every role mapped, so all five series are filled.
size_t importFile(const QString& path) {
    const DictionaryPtr section = Dictionary::Create();
    const DictionaryPtr columns = Dictionary::Create();
    int column = 0;
    for (const char* key : {"TimeColumn", "RPMColumn", "MPHColumn", "LatAccelColumn", "LongAccelColumn"}) {
        columns->SetValue(key, column++);
    }
    section->SetValue("AccelerationPrefs", columns);
    const ImportSeries series = importAsTheDialogDoes<AccelDelimitedImporter>(path, section, 0);
    benchmark::DoNotOptimize(IsImportable(series));
    return series.times.size();
}

struct Result {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakBytes = 0;
};

// The process's CPU time: on a shared, busy machine it follows the work where wall time does not.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
std::map<Shape, Result> gFirst;

void runSize(benchmark::State& state, Shape shape, int megabytes) {
    const char* folderSetting = std::getenv("VELMORA_IMPORT_BENCH_DIR");
    QTemporaryDir temporary(folderSetting && *folderSetting
                                ? QString::fromLocal8Bit(folderSetting) + QStringLiteral("/import-XXXXXX")
                                : QString());
    const QString path = writeFile(temporary.path(), shape, megabytes);
    const double fileBytes = double(QFile(path).size());
    double seconds = 1e30;
    double cpu = 1e30;
    long peak = 0;
    size_t rows = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusBytes("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        rows = importFile(path);
        cpu = std::min(cpu, cpuSeconds() - cpuStart);
        seconds = std::min(seconds,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, statusBytes("VmHWM:") - before);
    }
    QFile::remove(path);
    if (!gFirst.count(shape)) {
        gFirst[shape] = {seconds, cpu, double(peak)};
    }
    const Result& first = gFirst[shape];
    state.counters["file_MB"] = fileBytes / (1 << 20);
    state.counters["rows_M"] = double(rows) / 1e6;
    state.counters["seconds"] = seconds;
    state.counters["peak_MB"] = double(peak) / (1 << 20);
    state.counters["peak_per_file"] = double(peak) / fileBytes;
    state.counters["cpu_seconds"] = cpu;
    state.counters["time_ratio"] = seconds / first.seconds;
    state.counters["cpu_ratio"] = cpu / first.cpuSeconds;
    state.counters["peak_ratio"] = double(peak) / first.peakBytes;
}

const bool gRegistered = [] {
    for (const Shape shape : {Shape::LoggerRows, Shape::ShortCells}) {
        for (const int mb : sizesInMB()) {
            const std::string name =
                std::string(shape == Shape::LoggerRows ? "BM_ImportLoggerRows/" : "BM_ImportShortCells/") +
                std::to_string(mb) + "MB";
            benchmark::RegisterBenchmark(name.c_str(),
                                         [shape, mb](benchmark::State& state) { runSize(state, shape, mb); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    return true;
}();

} // namespace
