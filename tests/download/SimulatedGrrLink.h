#pragma once

#include "core/SerialLink.h"
#include "core/SerialPortLister.h"
#include "fixtures/GrrDeviceSimulator.h"
#include "readers/gtechpro/GTPRRAccelData.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>

// A serial link with a simulated G-Tech Pro RR at its other end. What the program writes reaches the
// logger at once; the logger's answer arrives as a queued event, as bytes from a port do, so the program
// is never re-entered from inside its own write.
class SimulatedGrrLink final : public SerialLink {
    Q_OBJECT
public:
    explicit SimulatedGrrLink(GrrDeviceSimulator& device) : mDevice(device) {}

    bool acceptOpen = true;
    // Arrivals still delivered; -1 for no limit. At 0 the logger's bytes are held back.
    int arrivalsLeft = -1;
    // Called after each arrival was handled by the program.
    std::function<void()> afterArrival;

    bool open(const SerialLinkSettings& settings) override {
        openedWith = settings;
        mOpen = acceptOpen;
        return mOpen;
    }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    qint64 write(const QByteArray& bytes) override {
        written += bytes;
        mDevice.Receive(bytes);
        QTimer::singleShot(0, this, [this] { deliver(); });
        return bytes.size();
    }
    QByteArray readAll() override {
        QByteArray bytes;
        bytes.swap(mReceived);
        return bytes;
    }
    // Lets the logger's held-back bytes through.
    void release() {
        arrivalsLeft = -1;
        QTimer::singleShot(0, this, [this] { deliver(); });
    }
    QString errorString() const override { return mOpen ? QString() : QStringLiteral("Permission denied"); }

    SerialLinkSettings openedWith;
    QByteArray written;

private:
    void deliver() {
        if (arrivalsLeft == 0 || !mOpen) {
            return;
        }
        const QByteArray sent = mDevice.TakeOutput();
        if (sent.isEmpty()) {
            return;
        }
        if (arrivalsLeft > 0) {
            --arrivalsLeft;
        }
        mReceived += sent;
        emit dataAvailable();
        if (afterArrival) {
            afterArrival();
        }
    }

    GrrDeviceSimulator& mDevice;
    bool mOpen = false;
    QByteArray mReceived;
};

// The system's serial ports as a test lists them, installed while it lives; a port can be plugged in later.
class ListedPorts final : public SerialPortLister {
public:
    explicit ListedPorts(QStringList names) : mNames(std::move(names)) { SerialPortLister::install(this); }
    ~ListedPorts() override { SerialPortLister::install(nullptr); }
    ListedPorts(const ListedPorts&) = delete;
    ListedPorts& operator=(const ListedPorts&) = delete;
    QStringList portNames() const override {
        ++mLooks;
        return mNames;
    }
    void plugIn(const QString& name) { mNames.append(name); }
    // How often the ports were listed.
    int looks() const { return mLooks; }

private:
    QStringList mNames;
    mutable int mLooks = 0;
};

// The download window's reader search, for ".grr" files only: the session, or null when the file is not one.
inline std::unique_ptr<AccelData> readGrrSession(const FolderItem& file) {
    auto reader = std::make_unique<GTPRRAccelData>();
    bool cancelled = false;
    if (!reader->IsMyFile(file, cancelled)) {
        return nullptr;
    }
    reader->ReadFile(file);
    return reader;
}

// Runs queued events until done() holds; false when it never did.
inline bool settleUntil(const std::function<bool()>& done, int rounds = 100000) {
    for (int i = 0; i < rounds && !done(); ++i) {
        QCoreApplication::processEvents();
    }
    return done();
}

// Runs queued events for a while (what follows from them included).
inline void settle() {
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
    }
}
