// A user's first open of an NMEA log: one open in a process of its own, so nothing an earlier open warmed up
// (the heap's free memory, mapped pages, first-use set-ups) serves it. bench_gpslog launches it.
//
//   nmea_open_probe <log>          the reader search as File > Open runs it; writes
//                                  "opened <samples> <seconds> <CPU seconds>"
//   nmea_open_probe --steps <log>  the same search taken apart; writes "steps <samples> <seconds of the
//                                  earlier readers' tests> <of the NMEA log reader's test> <of its load>"
//
// The reader registry is made before the clock starts, as the program makes it at start-up.
#include "../BenchCost.h"
#include "app/ReaderRegistry.h"
#include "gpslog/NMEADataFile.h"
#include "platform/FolderItem.h"

#include <cstdio>
#include <cstring>

namespace {

int32_t samplesOf(const AccelData* session) {
    return dynamic_cast<const NMEADataFile*>(session) ? session->RawSampleCount() : -1;
}

int openAsFileOpenDoes(const ReaderRegistry& registry, const FolderItem& file) {
    int32_t samples = -1;
    const BenchCost::Cost cost = BenchCost::Of([&] {
        bool cancelled = false;
        const std::unique_ptr<AccelData> session = registry.GetFileAccelDataObject(file, cancelled);
        samples = samplesOf(session.get());
    });
    std::printf("opened %d %.6f %.6f\n", samples, cost.seconds, cost.cpuSeconds);
    return 0;
}

int openStepByStep(const ReaderRegistry& registry, const FolderItem& file) {
    double earlierTests = 0;
    for (const std::unique_ptr<AccelData>& reader : registry.GetAvailAccelDataTypes()) {
        bool cancelled = false;
        bool mine = false;
        const double test = BenchCost::Of([&] { mine = reader->IsMyFile(file, cancelled); }).seconds;
        if (!mine) {
            earlierTests += test;
            continue;
        }
        const double load = BenchCost::Of([&] { reader->ReadFile(file); }).seconds;
        std::printf("steps %d %.6f %.6f %.6f\n", samplesOf(reader.get()), earlierTests, test, load);
        return 0;
    }
    std::printf("steps -1 0 0 0\n");
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool steps = argc == 3 && std::strcmp(argv[1], "--steps") == 0;
    if (argc != 2 && !steps) {
        std::fprintf(stderr, "usage: %s [--steps] <log>\n", argv[0]);
        return 2;
    }
    const ReaderRegistry registry = ReaderRegistry::Standard();
    const FolderItem file = FolderItem::FromNativePath(argv[argc - 1]);
    return steps ? openStepByStep(registry, file) : openAsFileOpenDoes(registry, file);
}
