// One hour of a 10 Hz receiver (RMC, GGA, GSA and six GSV every fix, about 23 MB) read
// three ways in one run: by our NMEA log reader (recognition, load and the closing
// crop, maxima and beacons), by gpsbabel into a discarded CSV (skipped when it is not
// installed), and by a bare count of the file's lines.
//
// Also: a recording of one hour at 20 fixes per second written as the live recorder
// writes it, incrementally after every second's fixes.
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

// A car lapping a 400 m circle at 25 m/s, one fix every 0.1 s.
QByteArray generateHourLog() {
    QByteArray log;
    log.reserve(26 * 1024 * 1024);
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
        log += sentence("GPGSA,A,3,04,05,09,12,17,20,24,25,28,29,31,32,1.62,0.92,1.33");
        for (int message = 1; message <= 6; ++message) {
            QByteArray gsv = "GPGSV,6," + QByteArray::number(message) + ",24";
            for (int satellite = 0; satellite < 4; ++satellite) {
                const int number = message * 4 + satellite;
                gsv += "," + QByteArray::number(number).rightJustified(2, '0') + "," +
                       QByteArray::number(10 + number * 4) + "," +
                       QByteArray::number(number * 22 % 360).rightJustified(3, '0') + "," +
                       QByteArray::number(30 + number % 17);
            }
            log += sentence(gsv);
        }
    }
    return log;
}

class HourLog {
public:
    HourLog() {
        mPath = mFolder.filePath("hour.nmea");
        QFile file(mPath);
        if (file.open(QIODevice::WriteOnly)) {
            mSize = file.write(generateHourLog());
        }
    }
    const QString& Path() const { return mPath; }
    qint64 Size() const { return mSize; }

private:
    QTemporaryDir mFolder;
    QString mPath;
    qint64 mSize = 0;
};

const HourLog& hourLog() {
    static const HourLog log;
    return log;
}

// The reader search's part for this reader: recognise, then load and close.
int32_t readWithNMEADataFile(const FolderItem& file) {
    NMEADataFile data;
    bool cancelled = false;
    if (!data.IsMyFile(file, cancelled)) {
        return -1;
    }
    data.ReadFile(file);
    return data.RawSampleCount();
}

bool convertWithGpsbabel(const QString& gpsbabel, const QString& path) {
    QProcess process;
    process.start(gpsbabel, {"-i", "nmea", "-f", path, "-o", "unicsv", "-F", "/dev/null"});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

qsizetype countLines(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return std::count(bytes.begin(), bytes.end(), '\n');
}

template <typename Work> double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_NMEADataFile(benchmark::State& state) {
    const FolderItem file(hourLog().Path());
    for (auto _ : state) {
        const int32_t samples = readWithNMEADataFile(file);
        if (samples < 0) {
            state.SkipWithError("the generated log was not recognised");
            return;
        }
        benchmark::DoNotOptimize(samples);
    }
    state.SetBytesProcessed(state.iterations() * hourLog().Size());
    state.counters["MB"] = double(hourLog().Size()) / 1e6;
}
BENCHMARK(BM_NMEADataFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same log, in turn, through our reader, through gpsbabel into a discarded CSV and
// through a bare line count; each figure is the best of the iterations.
void BM_NMEALogAgainstGpsbabel(benchmark::State& state) {
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel is not installed");
        return;
    }
    const QString& path = hourLog().Path();
    const FolderItem file(path);
    double reader = 1e9, converter = 1e9, lineCount = 1e9;
    for (auto _ : state) {
        bool ok = true;
        reader = std::min(reader, secondsOf([&] { ok = readWithNMEADataFile(file) > 0; }));
        converter = std::min(converter, secondsOf([&] { ok = ok && convertWithGpsbabel(gpsbabel, path); }));
        lineCount = std::min(lineCount, secondsOf([&] { benchmark::DoNotOptimize(countLines(path)); }));
        if (!ok) {
            state.SkipWithError("the reader or gpsbabel failed on the generated log");
            return;
        }
    }
    state.counters["MB"] = double(hourLog().Size()) / 1e6;
    state.counters["reader_ms"] = reader * 1e3;
    state.counters["gpsbabel_ms"] = converter * 1e3;
    state.counters["line_count_ms"] = lineCount * 1e3;
    state.counters["x_faster_than_gpsbabel"] = converter / reader;
    state.counters["x_line_count"] = reader / lineCount;
}
BENCHMARK(BM_NMEALogAgainstGpsbabel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
