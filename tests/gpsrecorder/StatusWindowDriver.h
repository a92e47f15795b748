#pragma once

#include "GpsReceiverSimulator.h"
#include "GpsTestApp.h"
#include "gpsrecorder/GpsRecorderThread.h"
#include "gpsrecorder/widgets/NMEAStatus.h"
#include "support/ScopedPrefs.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A GPS Status window over a given serial link, with the test's clocks, recording into a temporary folder.
// Sending a fix moves the clock to the fix's time, hands the sentences to the port, and waits until the
// window has queued the sample and the recorder has taken it, so every fix is one batch at its own time.
class StatusWindowDriver {
public:
    using Send = std::function<void(const QByteArray&)>;

    // 4,800 baud, the speed of many 1 Hz receivers, unless told otherwise.
    StatusWindowDriver(std::unique_ptr<SerialLink> link, const QString& port, Send send,
                       qint32 baudRate = 4800)
        : mSend(std::move(send)) {
        ensureGpsTestApp();
        GPSPortSettings settings;
        settings.port = port;
        settings.baudRate = baudRate;
        settings.saveFolder = FolderItem(folder.path());
        NMEAStatus::Services services;
        services.link = std::move(link);
        services.clock = [this] { return clock(); };
        services.utcClock = [] { return QDateTime(QDate(2026, 8, 14), QTime(12, 0), Qt::UTC); };
        services.localNow = [] { return QDateTime(QDate(2026, 8, 14), QTime(14, 3, 22)); };
        // A test's sentences arrive at once, not over a receiver's cycle.
        services.unrecognisedGatherMs = kGatherMs;
        window = std::make_unique<NMEAStatus>(settings, std::move(services));
        window->Begin();
        window->setWindowModality(Qt::ApplicationModal); // as the modal loop shows it
        window->show();
        start = clock() / 1e6;
    }
    ~StatusWindowDriver() { close(); }

    // Waits (at most `timeoutMs`) until the port is open.
    bool waitForPort(int timeoutMs = kPatience) {
        return spinUntil([this] { return window->PortOpened(); }, timeoutMs);
    }
    // True when the window queued a sample for the fix within `timeoutMs`.
    bool sendFix(double time, const QByteArray& sentences, int timeoutMs = kPatience) {
        clock.setSeconds(start + time);
        const long before = window->RecorderThread()->SamplesQueued();
        mSend(sentences);
        const bool queued =
            spinUntil([&] { return window->RecorderThread()->SamplesQueued() > before; }, timeoutMs);
        window->RecorderThread()->WaitUntilTaken();
        return queued;
    }
    void close() {
        if (window) {
            window->hide();
            window->End();
        }
    }
    // What a test waits for comes well within this; what must not come is given a fraction of it.
    static constexpr int kPatience = 2000;
    static constexpr int kNothingComes = 250;
    static constexpr int kGatherMs = 50;

    static bool spinUntil(const std::function<bool()>& done, int timeoutMs = kPatience) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    ScopedPrefs prefs;
    QTemporaryDir folder;
    TestClock clock;
    double start = 0;
    std::unique_ptr<NMEAStatus> window;

private:
    Send mSend;
};
