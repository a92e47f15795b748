/*
 * Exercises DelegateThread, which runs a procedure on a worker thread, optionally with a Value
 * parameter. The tests check that the parameter in force at start wins and that a finished thread
 * can be started again. They also check that destroying a running thread requests interruption and
 * joins it. Last, an exception from the worker must be rethrown on the main thread through its
 * event loop.
 */
#include "core/DelegateThread.h"

#include "platform/RuntimeException.h"
#include "support/CoreApplication.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

TEST(DelegateThread, ProcedureWithParameterGetsTheParameterSetBeforeTheStart) {
    Value received;
    DelegateThread thread([&](const Value& param) { received = param; }, Value("P"));
    thread.SetParam(Value("Q"));
    thread.start();
    thread.wait();
    EXPECT_EQ(received, Value("Q"));
}

TEST(DelegateThread, ProcedureWithoutParameterIgnoresSetParamAndRunsAgainOnceEnded) {
    int runs = 0;
    DelegateThread thread([&] { ++runs; });
    thread.SetParam(Value(3));
    thread.start();
    thread.wait();
    EXPECT_EQ(runs, 1);
    thread.start();
    thread.wait();
    EXPECT_EQ(runs, 2);
}

TEST(DelegateThread, DestroyingTheOwnerStopsAndJoinsTheWorker) {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    {
        // The worker needs the thread object to poll for interruption, but that object exists only
        // after construction, so self is filled in afterwards.
        DelegateThread* self = nullptr;
        DelegateThread thread([&] {
            started = true;
            while (!self->isInterruptionRequested()) {
                QThread::msleep(1);
            }
            finished = true;
        });
        self = &thread;
        thread.start();
        while (!started) {
            QThread::yieldCurrentThread();
        }
        EXPECT_THROW(thread.start(), ThreadAlreadyRunningException);
    }
    EXPECT_TRUE(finished);
}

TEST(DelegateThread, AnExceptionReachesTheMainThread) {
    ensureCoreApplication();
    DelegateThread thread([] { throw std::runtime_error("worker failed"); });
    thread.start();
    thread.wait();
    // The queued rethrow surfaces from the main thread's event processing.
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    try {
        loop.exec();
        // Reached only if the loop ran until the five-second timer without the rethrow.
        FAIL() << "the worker's exception was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "worker failed");
    }
}
