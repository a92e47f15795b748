#pragma once

#include "core/SerialLink.h"

#include <QObject>

#include <functional>
#include <memory>

// A serial port whose events call settable delegates, so that the object using the port (the live GPS
// receiver) can take it over without subclassing it: data available, error and line-state changes each call
// their delegate with the port, or do nothing while it is not set. The delegates run on the main thread.
// The port itself (open, write, read, close) is the link's.
class DelegateSerial : public QObject {
    Q_OBJECT
public:
    using DataAvailDelegate = std::function<void(DelegateSerial&)>;
    using ErrorDelegate = std::function<void(DelegateSerial&)>;
    using LineStateChangedDelegate = std::function<void(DelegateSerial&, const QList<qint32>&)>;

    // A port over the system's serial ports, or over the given link.
    explicit DelegateSerial(std::unique_ptr<SerialLink> link = SerialLink::createSystemLink());

    SerialLink& Port() { return *mLink; }

    const DataAvailDelegate& DataAvailHandler() const { return mDataAvailDelegate; }
    void SetDataAvailHandler(DataAvailDelegate handler) { mDataAvailDelegate = std::move(handler); }
    const ErrorDelegate& ErrorHandler() const { return mErrorDelegate; }
    void SetErrorHandler(ErrorDelegate handler) { mErrorDelegate = std::move(handler); }
    const LineStateChangedDelegate& LineStateChangedHandler() const { return mLineStateChangedDelegate; }
    void SetLineStateChangedHandler(LineStateChangedDelegate handler) {
        mLineStateChangedDelegate = std::move(handler);
    }

    void Event_DataAvailable();
    void Event_Error();
    void Event_LineStateChanged(const QList<qint32>& lines);

private:
    std::unique_ptr<SerialLink> mLink;
    DataAvailDelegate mDataAvailDelegate;
    ErrorDelegate mErrorDelegate;
    LineStateChangedDelegate mLineStateChangedDelegate;
};
