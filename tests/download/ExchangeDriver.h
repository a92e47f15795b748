#pragma once

#include "core/FolderItemUtils.h"
#include "download/GTPRRBlockExchange.h"
#include "download/GTPRRExchangeHost.h"
#include "download/GTPRRSessionNaming.h"
#include "fixtures/GrrDeviceSimulator.h"
#include "readers/gtechpro/GTPRRDatafile.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <vector>

// The window's side of the exchange for tests: replies go straight to a simulated logger, the reply timer
// is a number that the driver fires by stepping time, and each session's file is named in a folder.
class RecordingHost final : public GTPRRExchangeHost {
public:
    explicit RecordingHost(QString folder) : mFolder(std::move(folder)) {}

    GrrDeviceSimulator* device = nullptr;
    GTPRRBlockExchange* exchange = nullptr;
    // Names the file at once unless a test answers later itself.
    bool nameAtOnce = true;

    QByteArray replies;
    int32_t timeout = -1; // armed milliseconds, -1 when off
    std::vector<FolderItem> saved;
    std::vector<int32_t> remainingAfterSave;
    std::vector<std::pair<int32_t, int32_t>> announced;
    int32_t samplesReceived = 0;
    int starts = 0;
    QByteArray pendingHeader;
    QStringList failures;

    void SendReply(char reply) override {
        replies.append(reply);
        if (device) {
            device->Receive(QByteArrayView(&reply, 1));
        }
    }
    void ResetTimeout(int32_t milliseconds) override { timeout = milliseconds; }
    void ClearTimeout() override { timeout = -1; }
    void SessionStarted() override { ++starts; }
    void NameSessionFile(const QByteArray& headerBlock) override {
        pendingHeader = headerBlock;
        if (nameAtOnce) {
            NamePending();
        }
    }
    void NamePending() {
        exchange->SessionFileNamed(FolderItemUtils::SafeShellPathGetFolderItem(
            GTPRRSessionNaming::FilePath(mFolder, pendingHeader, false, QStringLiteral(".grr"))));
    }
    void SessionAnnounced(int32_t sampleBlocks, int32_t sessionsRemaining) override {
        announced.emplace_back(sampleBlocks, sessionsRemaining);
    }
    void SampleBlockReceived(int32_t received) override { samplesReceived = received; }
    void SessionSaved(const FolderItem& file, int32_t sessionsRemaining) override {
        saved.push_back(file);
        remainingAfterSave.push_back(sessionsRemaining);
    }
    void ExchangeFailed(const QString& message) override { failures.append(message); }

private:
    QString mFolder;
};

// Runs a download between the exchange and the simulated logger until it completes or stops, delivering
// what the logger sends in pieces of chunkSize bytes (all at once for 0) and firing the reply timer
// whenever nothing else is under way. Answers false when the exchange stalled: nothing to deliver and no
// timer running, yet neither complete nor stopped.
inline bool runDownload(GTPRRBlockExchange& exchange, RecordingHost& host, GrrDeviceSimulator& device,
                        int chunkSize = 0, int maxSteps = 100000) {
    exchange.PortOpened();
    for (int step = 0; step < maxSteps; ++step) {
        const QByteArray sent = device.TakeOutput();
        if (!sent.isEmpty()) {
            const int size = chunkSize > 0 ? chunkSize : int(sent.size());
            for (int at = 0; at < sent.size(); at += size) {
                exchange.DataAvailable(
                    QByteArrayView(sent).sliced(at, std::min<qsizetype>(size, sent.size() - at)));
            }
            continue;
        }
        if (exchange.IsComplete() || exchange.IsStopped()) {
            return true;
        }
        if (host.timeout < 0) {
            return false;
        }
        host.timeout = -1;
        exchange.ReplyTimedOut();
    }
    return false;
}

// Sessions of a few samples each, told apart by their names and readings.
inline std::vector<GrrSession> threeSessions() {
    std::vector<GrrSession> sessions(3);
    const int counts[] = {5, 0, 12};
    for (int i = 0; i < 3; ++i) {
        GrrSession& s = sessions[size_t(i)];
        s.name = "Run " + QByteArray::number(i + 1);
        s.secondName = "Track";
        for (int k = 0; k < counts[i]; ++k) {
            s.samples.push_back({int16_t(10 * i + k), int16_t(-k), 1000, int16_t(3000 + k)});
        }
        s.sessionsLeft = uint16_t(3 - i);
    }
    return sessions;
}

inline QByteArray fileContents(const FolderItem& file) {
    QFile f(file.AbsolutePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
