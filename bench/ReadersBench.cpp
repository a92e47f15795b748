// Opening a one-hour file of each device format through its reader (recognition, load
// and the closing steps), against reading the same file's bytes from disk. The ratio is
// given in elapsed time (x_disk_read) and in the thread's CPU time (x_disk_read_cpu),
// which a machine shared with other work leaves as it is.

#include "BenchCost.h"
#include "fixtures/GrrFixture.h"
#include "fixtures/TextFixtures.h"
#include "platform/FolderItem.h"
#include "readers/DeviceReaders.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSeconds = 3600;

double wave(int i, double period, double amplitude) {
    return amplitude * std::sin(i * 6.283185307179586 / period);
}

QByteArray gtpExportHour() {
    GtpExportFixture f;
    f.duration = "3600";
    for (int i = 0; i < 20 * kSeconds; ++i) {
        f.dataLines << GtpExportFixture::dataLine(i / 20.0, 3000 + wave(i, 400, 2000), wave(i, 300, 0.6),
                                                  wave(i, 170, 0.9));
    }
    return joinLines(f.lines(), LineEnd::CRLF);
}

QByteArray grrHour() {
    // The header's sample count is 16 bits: an hour fits at 18 samples per second.
    GrrSession s;
    s.samplesPerSecond = 18;
    for (int i = 0; i < 18 * kSeconds; ++i) {
        s.samples.push_back({int16_t(wave(i, 400, 600)), int16_t(wave(i, 170, 900)),
                             int16_t(1000 + wave(i, 13, 50)), int16_t(3000 + wave(i, 400, 2000))});
    }
    return s.fileBytes();
}

QByteArray edelbrockHour() {
    EdelbrockFixture f;
    for (int i = 0; i < 20 * kSeconds; ++i) {
        f.dataLines << EdelbrockFixture::dataLine(3000 + wave(i, 400, 2000), 60 + wave(i, 400, 30),
                                                  wave(i, 300, 0.6), wave(i, 170, 0.9));
    }
    return joinLines(f.lines(), LineEnd::CRLF);
}

QByteArray traqmateHour(bool trackvision, int rate = 20) {
    TraqmateFixture f;
    f.trackvision = trackvision;
    f.samplesPerSecond = QByteArray::number(rate);
    f.duration = "3600";
    for (int i = 0; i < rate * kSeconds; ++i) {
        const double mph = 60 + wave(i, 20 * rate, 30);
        const double heading = std::fmod(i * 10.0 / rate, 360.0);
        f.dataLines << (trackvision ? TraqmateFixture::trackvisionLine(double(i) / rate, mph, heading,
                                                                       3000 + wave(i, 20 * rate, 2000))
                                    : TraqmateFixture::csvLine(mph * 1.4667 * std::sin(heading * 0.0174533),
                                                               mph * 1.4667 * std::cos(heading * 0.0174533)));
    }
    return joinLines(f.lines(), LineEnd::CRLF);
}

QByteArray gtacHour() {
    GtacFixture f;
    for (int i = 0; i < 20 * kSeconds; ++i) {
        f.accelRows << GtacFixture::accelRow(i / 20.0, int(3000 + wave(i, 400, 2000)), wave(i, 300, 0.6),
                                             wave(i, 170, 0.9));
    }
    return joinLines(f.lines(), LineEnd::CRLF);
}

struct Format {
    const char* name;
    size_t reader;
    QByteArray (*build)();
};

const Format kFormats[] = {
    {"gtp_export", 0, gtpExportHour},
    {"grr", 1, grrHour},
    {"edelbrock", 2, edelbrockHour},
    {"traqmate_csv", 3, [] { return traqmateHour(false); }},
    {"trackvision", 3, [] { return traqmateHour(true); }},
    {"gtac", 4, gtacHour},
    // The file of the whole open (bench_open) is an hour at 100 Hz: its load half. Its x_disk_read is not
    // comparable with the others': reading a file this large into a fresh buffer faults the buffer's pages
    // in at every read (the allocator gives them back), which costs far more than the bytes; bench_open's
    // read_bytes_ms is the reference for it.
    {"trackvision_100hz", 3, [] { return traqmateHour(true, 100); }},
};

void openOneHour(benchmark::State& state, const Format& format) {
    QTemporaryDir dir;
    const FolderItem file(dir.filePath(QString::fromLatin1(format.name)));
    const QByteArray bytes = format.build();
    QFile out(file.AbsolutePath());
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    const BenchCost::Cost disk = BenchCost::ReadBytes(file.AbsolutePath());
    const AccelDataFactory factory = DeviceReaderFactories()[format.reader];
    double readerSeconds = 0;
    double readerCpuSeconds = 0;
    int64_t samples = 0;
    for (auto _ : state) {
        bool recognised = false;
        const BenchCost::Cost open = BenchCost::Of([&] {
            auto reader = factory();
            bool cancelled = false;
            recognised = reader->IsMyFile(file, cancelled);
            if (recognised) {
                reader->ReadFile(file);
                samples += reader->RawSampleCount();
            }
        });
        if (!recognised) {
            state.SkipWithError("not recognised");
            return;
        }
        readerSeconds += open.seconds;
        readerCpuSeconds += open.cpuSeconds;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["samples_per_s"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.counters["x_disk_read"] = readerSeconds / double(state.iterations()) / disk.seconds;
    state.counters["x_disk_read_cpu"] = readerCpuSeconds / double(state.iterations()) / disk.cpuSeconds;
}

// Every device reader is asked about every file before the GPS log readers are: the
// cost of all five refusing a one-hour 10 Hz NMEA log (RMC and GGA).
void refuseAnHourOfNMEA(benchmark::State& state) {
    QByteArray log;
    for (int i = 0; i < 10 * kSeconds; ++i) {
        log += "$GPRMC,120000.00,A,3723.2475,N,12158.3416,W,42.1,123.4,080624,,,A*6A\r\n"
               "$GPGGA,120000.00,3723.2475,N,12158.3416,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    }
    QTemporaryDir dir;
    const FolderItem file(dir.filePath(QStringLiteral("drive.nmea")));
    QFile out(file.AbsolutePath());
    out.open(QIODevice::WriteOnly);
    out.write(log);
    out.close();
    const std::vector<AccelDataFactory> factories = DeviceReaderFactories();
    for (auto _ : state) {
        for (const AccelDataFactory& factory : factories) {
            bool cancelled = false;
            benchmark::DoNotOptimize(factory()->IsMyFile(file, cancelled));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * log.size());
    state.counters["MB"] = double(log.size()) / 1e6;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("RefuseAnHourOfNMEA", refuseAnHourOfNMEA)->Unit(benchmark::kMillisecond);
    for (const Format& format : kFormats) {
        benchmark::RegisterBenchmark((std::string("OpenOneHour/") + format.name).c_str(), openOneHour, format)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
