#pragma once

#include "core/SerialLink.h"

// An in-process serial port for tests: records what was opened and written, and lets the test deliver
// received bytes, errors and line changes as the device would.
class FakeSerialLink final : public SerialLink {
    Q_OBJECT
public:
    // The next open() answers this; a refused open leaves the link closed.
    bool acceptOpen = true;

    bool open(const SerialLinkSettings& settings) override;
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    qint64 write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    QString errorString() const override { return mError; }

    // As the device: bytes arrive and dataAvailable is raised.
    void receive(const QByteArray& bytes);
    void fail(const QString& error);
    void changeLines(const QList<qint32>& lines) { emit lineStateChanged(lines); }

    const SerialLinkSettings& openedWith() const { return mSettings; }
    const QByteArray& written() const { return mWritten; }

private:
    bool mOpen = false;
    SerialLinkSettings mSettings;
    QByteArray mReceived;
    QByteArray mWritten;
    QString mError;
};
