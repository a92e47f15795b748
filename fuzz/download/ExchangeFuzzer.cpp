// Feeds arbitrary bytes to the G-Tech Pro RR block exchange as the port would deliver them: the first
// byte of each piece gives its length, and a piece of length 0 fires the reply timer. Every session header
// block that is accepted is named from its own texts, as the download window names it. The exchange must
// neither crash nor read outside its bytes, whatever the logger sends.
#include "download/GTPRRBlockExchange.h"
#include "download/GTPRRExchangeHost.h"
#include "download/GTPRRSessionNaming.h"
#include "readers/gtechpro/GTPRRDatafileIntf.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Keeps nothing on disk: the fuzzer exercises the exchange, not the file system.
class NullWriter final : public GTPRRDatafileIntf {
public:
    bool named = false;
    void CancelSave() override { named = false; }
    FolderItem FinishSave(int32_t) override {
        const bool wasNamed = named;
        named = false;
        return wasNamed ? FolderItem(QStringLiteral("/tmp/fuzzed.grr")) : FolderItem();
    }
    QString GetExtension() const override { return QStringLiteral(".grr"); }
    void SetSaveFolderItem(const FolderItem&) override { named = true; }
    void WriteBlock(const QByteArray&) override {}
};

class FuzzHost final : public GTPRRExchangeHost {
public:
    GTPRRBlockExchange* exchange = nullptr;
    void SendReply(char reply) override {
        if (reply != '+' && reply != '-') {
            std::abort();
        }
    }
    void ResetTimeout(int32_t) override {}
    void ClearTimeout() override {}
    void SessionStarted() override {}
    void NameSessionFile(const QByteArray& headerBlock) override {
        if (headerBlock.size() != 259) {
            std::abort();
        }
        const QString path = GTPRRSessionNaming::FilePath(QStringLiteral("/downloads"), headerBlock, true,
                                                          QStringLiteral(".grr"));
        for (const QChar c : path) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
                std::abort();
            }
        }
        exchange->SessionFileNamed(FolderItem(path));
    }
    void SessionAnnounced(int32_t, int32_t) override {}
    void SampleBlockReceived(int32_t) override {}
    void SessionSaved(const FolderItem&, int32_t) override {}
    void ExchangeFailed(const QString&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHost host;
    NullWriter writer;
    GTPRRBlockExchange exchange(host, writer);
    host.exchange = &exchange;
    exchange.PortOpened();
    size_t at = 0;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at++], size - at);
        if (length == 0) {
            exchange.ReplyTimedOut();
            continue;
        }
        exchange.DataAvailable(QByteArrayView(reinterpret_cast<const char*>(data + at), qsizetype(length)));
        at += length;
    }
    return 0;
}
