#include "platform/RepaintingWait.h"

#include "support/CoreApplication.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

// The work runs on a thread of its own while the main thread's event loop turns: a timer due meanwhile
// fires before the work ends (a frozen loop would keep it waiting until then).
TEST(RepaintingWait, EventLoopTurnsWhileTheWorkRunsElsewhere) {
    ensureCoreApplication();
    std::atomic<bool> timerFired = false;
    QTimer::singleShot(10, [&] { timerFired = true; });
    bool firedDuringWork = false;
    bool onMainThread = true;
    runWhileRepainting([&] {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!timerFired && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        firedDuringWork = timerFired;
    });
    EXPECT_FALSE(onMainThread);
    EXPECT_TRUE(firedDuringWork);
}

TEST(RepaintingWait, FailureOfTheWorkIsRaisedToTheCaller) {
    ensureCoreApplication();
    EXPECT_THROW(runWhileRepainting([] { throw std::bad_alloc(); }), std::bad_alloc);
    int ran = 0;
    runWhileRepainting([&] { ++ran; }); // work that ends at once still ends the wait
    EXPECT_EQ(ran, 1);
}
