// The whole open of an hour-long 100 Hz device file (a Traqmate Trackvision text of about 28 MB), as a user
// who launches the program with the file sees it: from starting the process to the session window's first
// paint (open_session_probe), beside reading the same file's bytes. Reports the time of one launch, the ratio
// to reading the bytes (in CPU time too, as the build machine is shared), the CPU time of the launch and its
// peak resident memory. Each launch is a new process over a temporary home, offscreen on a 1600 x 1000
// screen; the label gives the size the session window painted at.
#include "../BenchCost.h"
#include "../BenchScreen.h"
#include "fixtures/TextFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

extern char** environ;

namespace {

constexpr int kRate = 100;
constexpr int kSeconds = 3600;

// A Trackvision data line as a logger writes it: time, position, altitude, speed, heading and RPM, the
// channels it does not record as 0.
QByteArray trackvisionLine(int i) {
    const double t = static_cast<double>(i) / kRate;
    const double mph = 55 + 30 * std::sin(t / 23.0);
    const double heading = std::fmod(t * 6.0 + 20 * std::sin(t / 5.0) + 360.0, 360.0);
    char line[256];
    std::snprintf(line, sizeof line,
                  "1,9,3,%.2f,39.%04d,-122.%04d,%.0f,0,0,0,0,0,0,%.1f,%.1f,0,0,%.0f,0,0,0,0,0,0,0,0,0,0", t,
                  (i / 3) % 10000, (i / 5) % 10000, 70 + 5 * std::sin(t / 60.0), mph, heading,
                  3000 + 2500 * std::sin(t / 17.0));
    return line;
}

QByteArray hourOfTrackvision() {
    TraqmateFixture f;
    f.trackvision = true;
    f.samplesPerSecond = QByteArray::number(kRate);
    f.duration = QByteArray::number(kSeconds);
    f.dataLines.reserve(kRate * kSeconds);
    for (int i = 0; i < kRate * kSeconds; ++i) {
        f.dataLines << trackvisionLine(i);
    }
    return joinLines(f.lines(), LineEnd::CRLF);
}

struct Launch {
    bool painted = false;
    double seconds = 0;
    double peakMB = 0;
    double cpuSeconds = 0;
    QSize window;
};

// Starts the probe on the file and waits for its report.
Launch launchProbe(const QString& probe, const QString& file, const QString& home) {
    const QByteArray probePath = probe.toLocal8Bit();
    const QByteArray filePath = file.toLocal8Bit();
    char* argv[] = {const_cast<char*>(probePath.constData()), const_cast<char*>(filePath.constData()),
                    nullptr};
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Launch launch;
    if (spawned == 0) {
        FILE* report = fdopen(out[0], "r");
        long long paintedNs = 0;
        long long peakKB = 0;
        double cpuMs = 0;
        int width = 0;
        int height = 0;
        if (report && std::fscanf(report, "painted %lld %lld %lf %d %d", &paintedNs, &peakKB, &cpuMs, &width,
                                  &height) == 5) {
            launch.painted = true;
            launch.seconds =
                (paintedNs -
                 std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()) *
                1e-9;
            launch.peakMB = static_cast<double>(peakKB) / 1024.0;
            launch.cpuSeconds = cpuMs / 1e3;
            launch.window = QSize(width, height);
        }
        if (report) {
            std::fclose(report);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(out[0]);
    }
    return launch;
}

void BM_WholeOpenTrackvisionHour(benchmark::State& state) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("hour.csv"));
    const QByteArray bytes = hourOfTrackvision();
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    const BenchCost::Cost read = BenchCost::ReadBytes(file);
    BenchScreen::UseUserScreen();
    QSize window;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMB = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        const Launch launch = launchProbe(QStringLiteral(OPEN_SESSION_PROBE), file, home.path());
        if (!launch.painted) {
            state.SkipWithError("the probe did not report a painted session window");
            return;
        }
        state.SetIterationTime(launch.seconds);
        seconds += launch.seconds;
        cpuSeconds += launch.cpuSeconds;
        peakMB = std::max(peakMB, launch.peakMB);
        window = launch.window;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["read_bytes_ms"] = read.seconds * 1e3;
    state.counters["launch_cpu_ms"] = cpuSeconds / n * 1e3;
    state.counters["x_read_bytes"] = seconds / n / read.seconds;
    state.counters["x_read_bytes_cpu"] = cpuSeconds / n / read.cpuSeconds;
    state.counters["peak_MB"] = peakMB;
    state.SetLabel("window " + BenchScreen::SizeText(window));
}
BENCHMARK(BM_WholeOpenTrackvisionHour)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
