#include "core/SerialLink.h"

#include <QSerialPort>

namespace {

// The system's serial port through QSerialPort. QSerialPort reports no modem-line changes, so this link
// never raises lineStateChanged; the program's receivers ignore those changes anyway.
class QSerialPortLink final : public SerialLink {
public:
    QSerialPortLink() {
        connect(&mPort, &QSerialPort::readyRead, this, &SerialLink::dataAvailable);
        connect(&mPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            if (error != QSerialPort::NoError) {
                emit errorOccurred();
            }
        });
    }

    bool open(const SerialLinkSettings& settings) override {
        mPort.setPortName(settings.portName);
        if (!mPort.open(QIODevice::ReadWrite)) {
            return false;
        }
        const bool configured =
            mPort.setBaudRate(settings.baudRate) &&
            mPort.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
            mPort.setParity(portParity(settings.parity)) &&
            mPort.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
            mPort.setFlowControl(QSerialPort::NoFlowControl);
        if (!configured) {
            mPort.close();
            return false;
        }
        // The devices are powered or reset by DTR on some adapters; a pseudo-terminal has no DTR to clear.
        mPort.setDataTerminalReady(false);
        return true;
    }
    void close() override { mPort.close(); }
    bool isOpen() const override { return mPort.isOpen(); }
    qint64 write(const QByteArray& bytes) override { return mPort.write(bytes); }
    QByteArray readAll() override { return mPort.readAll(); }
    QString errorString() const override { return mPort.errorString(); }

private:
    static QSerialPort::Parity portParity(SerialLinkSettings::Parity parity) {
        switch (parity) {
        case SerialLinkSettings::Parity::Even:
            return QSerialPort::EvenParity;
        case SerialLinkSettings::Parity::Odd:
            return QSerialPort::OddParity;
        case SerialLinkSettings::Parity::None:
            break;
        }
        return QSerialPort::NoParity;
    }

    QSerialPort mPort;
};

} // namespace

std::unique_ptr<SerialLink> SerialLink::createSystemLink() {
    return std::make_unique<QSerialPortLink>();
}
