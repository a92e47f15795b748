/*
 * Checks how NMEAData delivers changes rather than how it parses: delegate registration,
 * consolidation of changes onto a timer, switching serial ports, and terminating. Whole lines go
 * in through ReceiveData or a FakeSerialLink, and a Counter counts how often the position delegate
 * fires. Tests that rely on the consolidation timer or a port first make the application object
 * and then pump events with runEventsFor.
 */
#include "gpsrecorder/NMEAData.h"

#include "GpsReceiverSimulator.h"
#include "GpsTestApp.h"
#include "core/DelegateSerial.h"
#include "support/FakeSerialLink.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Runs the event loop for a while, so the consolidation timer can tick.
void runEventsFor(int ms) {
    // Loops on processEvents, capped at 5 ms per call, until ms have passed.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

class Counter {
public:
    void changed(NMEAData&) { ++count; }
    int count = 0;
};

// CR LF ends the line, so ReceiveData hands it on to the parser.
const QByteArray kRMC =
    nmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,10,084.4,230394,003.1,W") + "\r\n";

} // namespace

TEST(NMEAData, DelegatesAreKeptOnceAndRemovedByAnEqualDelegate) {
    NMEAData data(nullptr, [] { return 0.0; });
    Counter counter;
    data.AddPositionVelocityChangedDelegate({&counter, &Counter::changed});
    // Adding the same object and member again keeps one entry, so a single RMC counts once.
    data.AddPositionVelocityChangedDelegate({&counter, &Counter::changed});
    data.ReceiveData(kRMC);
    EXPECT_EQ(counter.count, 1);
    data.RemovePositionVelocityChangedDelegate({&counter, &Counter::changed});
    data.ReceiveData(kRMC);
    EXPECT_EQ(counter.count, 1);
}

TEST(NMEAData, ConsolidatedChangesArriveOncePerTick) {
    ensureGpsTestApp();
    NMEAData data(nullptr, [] { return 0.0; });
    data.ConsolidateChanges(true);
    Counter counter;
    data.AddPositionVelocityChangedDelegate({&counter, &Counter::changed});
    // Three changes before a tick are reported as one.
    data.ReceiveData(kRMC + kRMC + kRMC);
    EXPECT_EQ(counter.count, 0);
    runEventsFor(3 * NMEAData::kConsolidationPeriodMs);
    EXPECT_EQ(counter.count, 1);
    // Switched off, the change still pending is passed on by the last tick.
    data.ReceiveData(kRMC);
    // Turning consolidation off after a change leaves that change to the final tick. From then on,
    // changes arrive at once.
    data.ConsolidateChanges(false);
    runEventsFor(3 * NMEAData::kConsolidationPeriodMs);
    EXPECT_EQ(counter.count, 2);
    data.ReceiveData(kRMC);
    EXPECT_EQ(counter.count, 3);
}

TEST(NMEAData, ReadsThePortItIsGivenAndLetsGoOfIt) {
    ensureGpsTestApp();
    auto first = std::make_unique<FakeSerialLink>();
    FakeSerialLink* firstLink = first.get();
    DelegateSerial firstPort(std::move(first));
    DelegateSerial secondPort(std::make_unique<FakeSerialLink>());
    NMEAData data(&firstPort, [] { return 0.0; });
    Counter counter;
    data.AddPositionVelocityChangedDelegate({&counter, &Counter::changed});
    // The sentence split across two reads is put back together and reported once.
    firstLink->receive(kRMC.first(20));
    firstLink->receive(kRMC.sliced(20));
    EXPECT_EQ(counter.count, 1);
    data.Port(&secondPort);
    EXPECT_FALSE(firstPort.DataAvailHandler());
    EXPECT_TRUE(secondPort.DataAvailHandler());
    firstLink->receive(kRMC);
    EXPECT_EQ(counter.count, 1);
}

TEST(NMEAData, TerminatedReceiverTellsNothingAndKeepsItsValues) {
    ensureGpsTestApp();
    NMEAData data(nullptr, [] { return 0.0; });
    data.ConsolidateChanges(true);
    Counter counter;
    data.AddPositionVelocityChangedDelegate({&counter, &Counter::changed});
    data.ReceiveData(kRMC);
    // Calling Terminate twice is allowed. After it, both the pending change and the void RMC are
    // dropped.
    data.Terminate();
    data.Terminate();
    data.ReceiveData(nmeaSentence("GPRMC,123520,V,,,,,,,230394,,") + "\r\n");
    runEventsFor(3 * NMEAData::kConsolidationPeriodMs);
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(data.Locked());
    EXPECT_DOUBLE_EQ(data.Velocity(), 16.87809857094443);
}
