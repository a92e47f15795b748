// Opening an NMEA log as File > Open does it: the whole reader search (every earlier
// reader's test, then the NMEA log reader's test, its load and the closing crop, maxima
// and beacons), on two generated one-hour 10 Hz logs, one of RMC and GGA (about 6 MB)
// and one that adds GSA and six GSV every fix (about 23 MB). Each is also converted by
// gpsbabel into a discarded CSV (skipped when it is not installed) and its lines are
// counted, in the same run, for the ratios.
//
// Also: a recording of one hour at 20 fixes per second written as the live recorder
// writes it, incrementally after every second's fixes.
#include "app/ReaderRegistry.h"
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
#include <chrono>
#include <cmath>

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

const ReaderRegistry& registry() {
    static const ReaderRegistry readers = ReaderRegistry::Standard();
    return readers;
}

// File > Open's reader search; the number of samples read, or -1 when no reader took it.
int32_t openAsFileOpenDoes(const FolderItem& file) {
    bool cancelled = false;
    const std::unique_ptr<AccelData> session = registry().GetFileAccelDataObject(file, cancelled);
    return session && dynamic_cast<const NMEADataFile*>(session.get()) ? session->RawSampleCount() : -1;
}

template <typename Work> double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The search taken apart: the tests of the readers before the NMEA log reader, its own
// test, and its load with the closing steps.
struct SearchSteps {
    double earlierTests = 0;
    double nmeaTest = 0;
    double nmeaLoad = 0;
};

SearchSteps timeSearchSteps(const FolderItem& file) {
    SearchSteps steps;
    for (const std::unique_ptr<AccelData>& reader : registry().GetAvailAccelDataTypes()) {
        bool cancelled = false;
        bool mine = false;
        const double test = secondsOf([&] { mine = reader->IsMyFile(file, cancelled); });
        if (!mine) {
            steps.earlierTests += test;
            continue;
        }
        steps.nmeaTest = test;
        steps.nmeaLoad = secondsOf([&] { reader->ReadFile(file); });
        break;
    }
    return steps;
}

bool convertWithGpsbabel(const QString& gpsbabel, const QString& path) {
    QProcess process;
    process.start(gpsbabel, {"-t", "-i", "nmea", "-f", path, "-o", "unicsv", "-F", "/dev/null"});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

qsizetype countLines(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return std::count(bytes.begin(), bytes.end(), '\n');
}

void BM_OpenLog(benchmark::State& state, Log which) {
    const HourLog& log = hourLog(which);
    const FolderItem file(log.Path());
    for (auto _ : state) {
        const int32_t samples = openAsFileOpenDoes(file);
        if (samples != 36000) {
            state.SkipWithError("the generated log did not open as an NMEA log with every fix");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * log.Size());
    state.counters["MB"] = double(log.Size()) / 1e6;
}
BENCHMARK_CAPTURE(BM_OpenLog, rmc_gga, Log::RmcGga)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenLog, satellites, Log::WithSatellites)->Unit(benchmark::kMillisecond)->UseRealTime();

// The NMEA log reader alone: its test, its load and the closing steps.
void BM_NMEALogReaderAlone(benchmark::State& state, Log which) {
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
BENCHMARK_CAPTURE(BM_NMEALogReaderAlone, rmc_gga, Log::RmcGga)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_NMEALogReaderAlone, satellites, Log::WithSatellites)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same log, in turn, opened through the reader search (whole, then step by step),
// converted by gpsbabel and line-counted; each figure is the best of the iterations.
void BM_OpenLogAgainstGpsbabel(benchmark::State& state, Log which) {
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel is not installed");
        return;
    }
    const HourLog& log = hourLog(which);
    const FolderItem file(log.Path());
    double open = 1e9, converter = 1e9, lineCount = 1e9;
    SearchSteps best{1e9, 1e9, 1e9};
    for (auto _ : state) {
        bool ok = true;
        open = std::min(open, secondsOf([&] { ok = openAsFileOpenDoes(file) == 36000; }));
        const SearchSteps steps = timeSearchSteps(file);
        best = {std::min(best.earlierTests, steps.earlierTests), std::min(best.nmeaTest, steps.nmeaTest),
                std::min(best.nmeaLoad, steps.nmeaLoad)};
        converter =
            std::min(converter, secondsOf([&] { ok = ok && convertWithGpsbabel(gpsbabel, log.Path()); }));
        lineCount = std::min(lineCount, secondsOf([&] { benchmark::DoNotOptimize(countLines(log.Path())); }));
        if (!ok) {
            state.SkipWithError("the reader search or gpsbabel failed on the generated log");
            return;
        }
    }
    state.counters["MB"] = double(log.Size()) / 1e6;
    state.counters["open_ms"] = open * 1e3;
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
