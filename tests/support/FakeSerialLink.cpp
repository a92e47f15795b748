/*
 * A scripted serial link: open succeeds or fails by acceptOpen, writes collect only while open,
 * and receive and fail let a test inject bytes and errors, each announced by its signal.
 */
#include "support/FakeSerialLink.h"

bool FakeSerialLink::open(const SerialLinkSettings& settings) {
    mSettings = settings;
    mOpen = acceptOpen;
    mError = acceptOpen ? QString() : QStringLiteral("Permission denied");
    return mOpen;
}

qint64 FakeSerialLink::write(const QByteArray& bytes) {
    if (!mOpen) {
        return -1;
    }
    mWritten += bytes;
    return bytes.size();
}

QByteArray FakeSerialLink::readAll() {
    QByteArray bytes;
    // The swap empties the pending buffer, so each received byte is returned only once.
    bytes.swap(mReceived);
    return bytes;
}

void FakeSerialLink::receive(const QByteArray& bytes) {
    mReceived += bytes;
    emit dataAvailable();
}

void FakeSerialLink::fail(const QString& error) {
    mError = error;
    emit errorOccurred();
}
