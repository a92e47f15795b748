// The largest session a G-Tech Pro RR can hold (65,532 sample blocks) downloaded from the simulated logger
// through the block exchange into a datafile, against the time the link itself needs for those bytes at
// 115,200 bit/s (10 bits a byte with start and stop bit; replies included).

#include "download/GTPRRBlockExchange.h"
#include "download/GTPRRExchangeHost.h"
#include "fixtures/GrrDeviceSimulator.h"
#include "readers/gtechpro/GTPRRDatafile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Each iteration downloads the maximal session from a simulated logger into a temporary folder:
// the simulator's output is handed to the block exchange until the simulator has nothing more to
// send, and every one-byte reply goes straight back to the simulator. An iteration whose session
// was never saved stops the benchmark with an error. The byte count covers both directions and is
// turned into link seconds after the loop, from the last iteration's count.
constexpr int kMaximalSampleBlocks = 65532;
constexpr double kBitsPerSecond = 115200.0;

class BenchHost final : public GTPRRExchangeHost {
public:
    explicit BenchHost(GrrDeviceSimulator& device, QString folder)
        : mDevice(device), mFolder(std::move(folder)) {}
    // Must be set before PortOpened, since NameSessionFile dereferences it.
    GTPRRBlockExchange* exchange = nullptr;
    qint64 replyBytes = 0;
    bool saved = false;

    // The reply is counted toward link bytes, then delivered to the device at once, which can
    // queue the device's next output for the pump loop.
    void SendReply(char reply) override {
        ++replyBytes;
        mDevice.Receive(QByteArrayView(&reply, 1));
    }
    void ResetTimeout(int32_t) override {}
    void ClearTimeout() override {}
    void SessionStarted() override {}
    void NameSessionFile(const QByteArray&) override {
        exchange->SessionFileNamed(FolderItem(mFolder + QStringLiteral("/maximal.grr")));
    }
    void SessionAnnounced(int32_t, int32_t) override {}
    void SampleBlockReceived(int32_t) override {}
    void SessionSaved(const FolderItem&, int32_t) override { saved = true; }
    void ExchangeFailed(const QString&) override {}

private:
    GrrDeviceSimulator& mDevice;
    QString mFolder;
};

GrrSession maximalSession() {
    GrrSession s;
    s.samples.reserve(kMaximalSampleBlocks);
    for (int i = 0; i < kMaximalSampleBlocks; ++i) {
        s.samples.push_back({int16_t(600 * std::sin(i / 60.0)), int16_t(900 * std::cos(i / 25.0)), 1000,
                             int16_t(3000 + i % 4000)});
    }
    return s;
}

void BM_MaximalSessionDownload(benchmark::State& state) {
    const GrrSession session = maximalSession();
    QTemporaryDir folder;
    qint64 linkBytes = 0;
    for (auto _ : state) {
        GrrDeviceSimulator device({session});
        BenchHost host(device, folder.path());
        GTPRRDatafile writer;
        GTPRRBlockExchange exchange(host, writer);
        host.exchange = &exchange;
        linkBytes = 0;
        exchange.PortOpened();
        // The loop ends on the first empty output: the exchange feeds the device only through
        // SendReply, so an empty take means nothing more will come.
        for (QByteArray sent = device.TakeOutput(); !sent.isEmpty(); sent = device.TakeOutput()) {
            linkBytes += sent.size();
            exchange.DataAvailable(sent);
        }
        if (!host.saved) {
            state.SkipWithError("the download did not complete");
            return;
        }
        linkBytes += host.replyBytes;
    }
    // At 10 bits a byte, 1,152,000 link bytes give 1,152,000 × 10 / 115,200 = 100 seconds.
    const double linkSeconds = double(linkBytes) * 10.0 / kBitsPerSecond;
    state.counters["link_seconds"] = linkSeconds;
    state.counters["link_bytes"] = double(linkBytes);
}
BENCHMARK(BM_MaximalSessionDownload)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
