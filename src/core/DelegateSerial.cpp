/*
 * Turns the link's three signals into calls of whichever delegates are set, passing the port
 * itself so a delegate can read or write through Port(); an unset delegate makes its event do
 * nothing.
 */
#include "core/DelegateSerial.h"

#include "platform/QtBoundary.h"

DelegateSerial::DelegateSerial(std::unique_ptr<SerialLink> link) : mLink(std::move(link)) {
    // Connected with this object as context, so Qt drops the connections when the port object is
    // destroyed.
    connect(mLink.get(), &SerialLink::dataAvailable, this,
            QtBoundary::Slot([this] { Event_DataAvailable(); }));
    connect(mLink.get(), &SerialLink::errorOccurred, this, QtBoundary::Slot([this] { Event_Error(); }));
    connect(mLink.get(), &SerialLink::lineStateChanged, this,
            QtBoundary::Slot([this](const QList<qint32>& lines) { Event_LineStateChanged(lines); }));
}

// Without a delegate nothing is read: the received bytes stay in the port for whoever takes it over.
void DelegateSerial::Event_DataAvailable() {
    if (mDataAvailDelegate) {
        mDataAvailDelegate(*this);
    }
}

void DelegateSerial::Event_Error() {
    if (mErrorDelegate) {
        mErrorDelegate(*this);
    }
}

void DelegateSerial::Event_LineStateChanged(const QList<qint32>& lines) {
    if (mLineStateChangedDelegate) {
        mLineStateChangedDelegate(*this, lines);
    }
}
