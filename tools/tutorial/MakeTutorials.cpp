// Writes the two tutorial sessions kept beside the program: two runs of the same
// course, twenty-odd minutes apart, through the program's own datafile writer.
//     make_tutorials <folder>

#include "DriveSimulator.h"
#include "readers/gtechpro/GTPRRDatafile.h"

#include <QDir>
#include <cstdio>

namespace {

constexpr int kSamplesPerSecond = 50;

struct Run {
    const char* fileName;
    const char* sessionName;
    uint16_t hour;
    uint8_t minute, second;
    DriveSimulator::Style style;
};

// Builds one session header around a simulator run; the simulator gets the same samples-per-second
// value the header records, so the recorded rate matches the samples' spacing.
GrrSession sessionOf(const Run& run) {
    GrrSession s;
    s.name = run.sessionName;
    s.secondName = "Velmora";
    s.samplesPerSecond = kSamplesPerSecond;
    s.month = 6;
    s.day = 8;
    s.yearSince2000 = 24;
    s.hour = run.hour;
    s.minute = run.minute;
    s.second = run.second;
    s.forward = {0, 1000, 0};
    s.right = {-1000, 0, 0};
    s.down = {0, 0, 1000};
    s.rpmScale = 7000;
    s.samples = DriveSimulator(kSamplesPerSecond, run.style).Run();
    return s;
}

// Writes every device block, then names the target file and finishes the save with the sample
// count; a null result from FinishSave counts as failure.
bool write(const QDir& folder, const Run& run) {
    const GrrSession session = sessionOf(run);
    GTPRRDatafile writer;
    const QString path = folder.filePath(QString::fromLatin1(run.fileName));
    // Any earlier file at this path is deleted first; when none exists, the failed removal is
    // ignored.
    QFile::remove(path);
    for (const QByteArray& block : session.deviceBlocks()) {
        writer.WriteBlock(block);
    }
    writer.SetSaveFolderItem(FolderItem(path));
    const bool written = !writer.FinishSave(int32_t(session.samples.size())).IsNull();
    std::printf("%s: %zu samples%s\n", run.fileName, session.samples.size(), written ? "" : " NOT WRITTEN");
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The two runs start at 10:12:30 and 10:36:05, about 23.5 minutes apart, and differ only in
    // names, times and style.
    const Run runs[] = {
        {"Advanced Review Tutorial.grr", "Advanced Review", 10, 12, 30, {1.0, 1.0, 7}},
        {"Comparison Review Tutorial Last Run.grr", "Last Run", 10, 36, 5, {1.04, 1.03, 11}},
    };
    bool ok = true;
    for (const Run& run : runs) {
        // write is called before the && so every run is attempted even after one fails.
        ok = write(folder, run) && ok;
    }
    // Exit codes: 0 when every file was written, 1 when any was not, 2 for wrong usage.
    return ok ? 0 : 1;
}
