/*
 * Tests that raising each signal in TerminationSignals::kSignals arrives as a received signal on
 * the event loop, in the order raised: SIGTERM, SIGHUP, then SIGINT.
 */
#include "app/TerminationSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignals, EachSignalArrivesOnTheEventLoop) {
    TerminationSignals handled;
    QSignalSpy received(&handled, &TerminationSignals::received);
    for (const int signalNumber : TerminationSignals::kSignals) {
        ASSERT_EQ(std::raise(signalNumber), 0);
    }
    // Waits up to 2 seconds per arrival and stops once three have come or a wait times out.
    while (received.size() < 3 && received.wait(2000)) {
    }
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(received.at(1).at(0).toInt(), SIGHUP);
    EXPECT_EQ(received.at(2).at(0).toInt(), SIGINT);
}
