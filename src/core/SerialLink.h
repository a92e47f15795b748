#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// Line settings of a serial port. The devices the program talks to use 8 data bits, no parity, 1 stop bit
// and no flow control; only the port and the speed vary.
struct SerialLinkSettings {
    enum class Parity { None, Even, Odd };

    QString portName; // "ttyUSB0" or a full device path
    qint32 baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
};

// A serial port as the program uses one: open with settings, write, read what arrived, close, and three
// events, delivered on the thread that owns the link (the main thread). The system's ports come through
// SerialLink::createSystemLink(); tests use an in-process fake.
class SerialLink : public QObject {
    Q_OBJECT
public:
    // A link to a port of the system, closed.
    static std::unique_ptr<SerialLink> createSystemLink();

    // False when the port cannot be opened; errorString() then says why.
    virtual bool open(const SerialLinkSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The number of bytes queued for sending, or -1 when the link cannot write.
    virtual qint64 write(const QByteArray& bytes) = 0;
    // Everything received and not read yet.
    virtual QByteArray readAll() = 0;
    virtual QString errorString() const = 0;

signals:
    void dataAvailable();
    void errorOccurred();
    // The numbers of the modem lines that changed.
    void lineStateChanged(const QList<qint32>& lines);
};
