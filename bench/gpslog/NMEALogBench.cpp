// Opening an NMEA log as File > Open does it, the first time in a fresh process as a user opens it: the
// whole reader search (every earlier reader's test, then the NMEA log reader's test, its load and the closing
// crop, maxima and beacons), run by nmea_open_probe, on two generated one-hour 10 Hz logs, one of RMC and GGA
// (about 6 MB) and one that adds GSA and six GSV every fix (about 23 MB). Each is also converted by gpsbabel
// into a discarded CSV (skipped when it is not installed), and its lines are counted in one plain pass as
// `wc -l` counts them, in the same run, for the ratios.
//
// Also: a recording of one hour at 20 fixes per second written as the live recorder
// writes it, incrementally after every second's fixes.
#include "../BenchCost.h"
#include "gpslog/NMEADataFile.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>
#include <vector>

namespace {

QByteArray sentence(const QByteArray& body) {
    unsigned char sum = 0;
    for (char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

QByteArray fixed(double value, int decimals, int width) {
    return QByteArray::number(value, 'f', decimals).rightJustified(width, '0');
}

QByteArray satelliteSentences() {
    QByteArray sentences = sentence("GPGSA,A,3,04,05,09,12,17,20,24,25,28,29,31,32,1.62,0.92,1.33");
    for (int message = 1; message <= 6; ++message) {
        QByteArray gsv = "GPGSV,6," + QByteArray::number(message) + ",24";
        for (int satellite = 0; satellite < 4; ++satellite) {
            const int number = message * 4 + satellite;
            gsv += "," + QByteArray::number(number).rightJustified(2, '0') + "," +
                   QByteArray::number(10 + number * 4) + "," +
                   QByteArray::number(number * 22 % 360).rightJustified(3, '0') + "," +
                   QByteArray::number(30 + number % 17);
        }
        sentences += sentence(gsv);
    }
    return sentences;
}

// A car lapping a 400 m circle at 25 m/s, one fix every 0.1 s.
QByteArray generateHourLog(bool withSatellites) {
    QByteArray log;
    log.reserve(26 * 1024 * 1024);
    const QByteArray satellites = satelliteSentences();
    const double radiusDeg = 400.0 / 6371000 * 180 / M_PI;
    for (int fix = 0; fix < 36000; ++fix) {
        const double seconds = fix / 10.0;
        const double angle = seconds * 25 / 400;
        const double lat = 48.1173 + radiusDeg * std::cos(angle);
        const double lon = 11.5167 + radiusDeg * std::sin(angle) / std::cos(48.1173 * M_PI / 180);
        const int whole = int(seconds);
        const QByteArray time = QByteArray::number(12 + whole / 3600).rightJustified(2, '0') +
                                QByteArray::number(whole / 60 % 60).rightJustified(2, '0') +
                                QByteArray::number(whole % 60).rightJustified(2, '0') + "." +
                                QByteArray::number(fix % 10) + "0";
        const QByteArray latText = fixed(int(lat) * 100 + (lat - int(lat)) * 60, 6, 11);
        const QByteArray lonText = fixed(int(lon) * 100 + (lon - int(lon)) * 60, 6, 12);
        const double course = std::fmod(90 + angle * 180 / M_PI, 360);
        log += sentence("GPRMC," + time + ",A," + latText + ",N," + lonText + ",E,048.60," +
                        fixed(course, 2, 6) + ",140808,,,A");
        log += sentence("GPGGA," + time + "," + latText + ",N," + lonText + ",E,1,09,0.92,545.4,M,46.9,M,,");
        if (withSatellites) {
            log += satellites;
        }
    }
    return log;
}

class HourLog {
public:
    explicit HourLog(bool withSatellites) {
        mPath = mFolder.filePath(withSatellites ? "satellites.nmea" : "rmc_gga.nmea");
        QFile file(mPath);
        if (file.open(QIODevice::WriteOnly)) {
            mSize = file.write(generateHourLog(withSatellites));
        }
    }
    const QString& Path() const { return mPath; }
    qint64 Size() const { return mSize; }

private:
    QTemporaryDir mFolder;
    QString mPath;
    qint64 mSize = 0;
};

enum class Log { RmcGga, WithSatellites };

const HourLog& hourLog(Log which) {
    static const HourLog rmcGga(false);
    static const HourLog withSatellites(true);
    return which == Log::RmcGga ? rmcGga : withSatellites;
}

// One run of nmea_open_probe: its report's numbers after the word it starts with, or nothing when it did not
// report within a minute.
std::optional<std::vector<double>> probeReport(const QStringList& arguments, int count) {
    QProcess probe;
    probe.start(QStringLiteral(NMEA_OPEN_PROBE), arguments);
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        return std::nullopt;
    }
    const QList<QByteArray> words = probe.readAllStandardOutput().simplified().split(' ');
    if (probe.exitCode() != 0 || words.size() != count + 1) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    for (qsizetype i = 1; i < words.size(); ++i) {
        numbers.push_back(words[i].toDouble());
    }
    return numbers;
}

// A user's first open, File > Open's reader search in a fresh process.
struct FirstOpen {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
};

FirstOpen firstOpen(const HourLog& log) {
    const std::optional<std::vector<double>> report = probeReport({log.Path()}, 3);
    if (!report || (*report)[0] != 36000) {
        return {};
    }
    return {true, (*report)[1], (*report)[2]};
}

// The first open's search taken apart: the tests of the readers before the NMEA log reader, its own test,
// and its load with the closing steps.
struct SearchSteps {
    double earlierTests = 0;
    double nmeaTest = 0;
    double nmeaLoad = 0;
};

std::optional<SearchSteps> firstOpenSteps(const HourLog& log) {
    const std::optional<std::vector<double>> report = probeReport({"--steps", log.Path()}, 4);
    if (!report || (*report)[0] != 36000) {
        return std::nullopt;
    }
    return SearchSteps{(*report)[1], (*report)[2], (*report)[3]};
}

bool convertWithGpsbabel(const QString& gpsbabel, const QString& path) {
    QProcess process;
    process.start(gpsbabel, {"-t", "-i", "nmea", "-f", path, "-o", "unicsv", "-F", "/dev/null"});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Each iteration is a user's first open: the reader search in a process of its own, timed from the moment it
// asks the first reader (the program's start-up is not in it).
void BM_OpenLog(benchmark::State& state, Log which) {
    const HourLog& log = hourLog(which);
    double cpuSeconds = 0;
    for (auto _ : state) {
        const FirstOpen open = firstOpen(log);
        if (!open.ok) {
            state.SkipWithError("the generated log did not open as an NMEA log with every fix");
            return;
        }
        state.SetIterationTime(open.seconds);
        cpuSeconds += open.cpuSeconds;
    }
    state.SetBytesProcessed(state.iterations() * log.Size());
    state.counters["MB"] = double(log.Size()) / 1e6;
    state.counters["first_open_cpu_ms"] = cpuSeconds / double(state.iterations()) * 1e3;
}
BENCHMARK_CAPTURE(BM_OpenLog, rmc_gga, Log::RmcGga)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenLog, satellites, Log::WithSatellites)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// The NMEA log reader alone (its test, its load and the closing steps), repeated in this process: a warm
// figure, each run served by the heap and pages the run before left, for following the reader's own cost.
void BM_NMEALogReaderAloneWarm(benchmark::State& state, Log which) {
    const HourLog& log = hourLog(which);
    const FolderItem file(log.Path());
    for (auto _ : state) {
        NMEADataFile reader;
        bool cancelled = false;
        if (!reader.IsMyFile(file, cancelled)) {
            state.SkipWithError("the generated log was not recognised");
            return;
        }
        reader.ReadFile(file);
        benchmark::DoNotOptimize(reader.RawSampleCount());
    }
    state.SetBytesProcessed(state.iterations() * log.Size());
}
BENCHMARK_CAPTURE(BM_NMEALogReaderAloneWarm, rmc_gga, Log::RmcGga)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_NMEALogReaderAloneWarm, satellites, Log::WithSatellites)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same log, in turn, opened for the first time (whole, then step by step, each in a fresh process as
// gpsbabel runs in one), converted by gpsbabel and its lines counted; each figure is the best of the
// iterations (the line count the best of twenty passes).
void BM_OpenLogAgainstGpsbabel(benchmark::State& state, Log which) {
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel is not installed");
        return;
    }
    const HourLog& log = hourLog(which);
    const double lineCount = BenchCost::LineCount(log.Path()).seconds;
    double open = 1e9, converter = 1e9;
    SearchSteps best{1e9, 1e9, 1e9};
    for (auto _ : state) {
        const FirstOpen whole = firstOpen(log);
        const std::optional<SearchSteps> steps = firstOpenSteps(log);
        bool converted = false;
        const double conversion =
            BenchCost::Of([&] { converted = convertWithGpsbabel(gpsbabel, log.Path()); }).seconds;
        if (!whole.ok || !steps || !converted) {
            state.SkipWithError("the reader search or gpsbabel failed on the generated log");
            return;
        }
        open = std::min(open, whole.seconds);
        best = {std::min(best.earlierTests, steps->earlierTests), std::min(best.nmeaTest, steps->nmeaTest),
                std::min(best.nmeaLoad, steps->nmeaLoad)};
        converter = std::min(converter, conversion);
    }
    state.counters["MB"] = double(log.Size()) / 1e6;
    state.counters["first_open_ms"] = open * 1e3;
    state.counters["earlier_tests_ms"] = best.earlierTests * 1e3;
    state.counters["nmea_test_ms"] = best.nmeaTest * 1e3;
    state.counters["nmea_load_ms"] = best.nmeaLoad * 1e3;
    state.counters["gpsbabel_ms"] = converter * 1e3;
    state.counters["line_count_ms"] = lineCount * 1e3;
    state.counters["x_faster_than_gpsbabel"] = converter / open;
    state.counters["x_line_count"] = open / lineCount;
}
BENCHMARK_CAPTURE(BM_OpenLogAgainstGpsbabel, rmc_gga, Log::RmcGga)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenLogAgainstGpsbabel, satellites, Log::WithSatellites)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Each write after the first adds twenty entries to a file that ends up about 24 MB.
void BM_RecordingIncrementalWrites(benchmark::State& state) {
    QTemporaryDir folder;
    const FolderItem target(folder.filePath("drive.gps"));
    int64_t writes = 0;
    for (auto _ : state) {
        NMEA_XMLDataFile recording;
        recording.Title("2008-08-14 15:05:53");
        recording.SessionDate(QDateTime(QDate(2008, 8, 14), QTime(15, 5, 53), Qt::UTC));
        recording.SamplesPerSecond(20);
        for (int fix = 0; fix < 72000; ++fix) {
            const double t = fix / 20.0;
            recording.AddEntry(t, -117.5 + std::sin(t / 60) * 0.01, 33.25 + std::cos(t / 60) * 0.01, 1023.5,
                               std::fmod(t * 6, 360), 88 + std::sin(t));
            if (fix % 20 == 19 && !recording.WriteDataToFile(target, false)) {
                state.SkipWithError("a write failed");
                return;
            }
        }
        writes += 3600;
    }
    state.counters["writes_per_second"] = benchmark::Counter(double(writes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordingIncrementalWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
