#pragma once

#include "platform/Value.h"

#include <QMutex>
#include <QThread>

#include <exception>
#include <functional>

// A thread that runs one delegate, with or without a stored parameter, so that any object can run one of
// its methods on a worker thread. Start it with start(); a procedure with a parameter receives the
// parameter as it is when the thread begins. An exception that leaves the procedure is raised again on the
// main thread's event loop. Long procedures should return soon after
// isInterruptionRequested() turns true: the destructor requests interruption and then waits for the
// procedure to end, so a worker never outlives its owner.
class DelegateThread : public QThread {
    Q_OBJECT
public:
    using ThreadProc = std::function<void()>;
    using ThreadParamProc = std::function<void(const Value&)>;

    DelegateThread(ThreadParamProc procedure, const Value& param);
    explicit DelegateThread(ThreadProc procedure);
    ~DelegateThread() override;

    // Replaces the parameter; the procedures stay as they are.
    void SetParam(const Value& param);

protected:
    void run() override;

private:
    void runProcedure();
    static void rethrowOnMainThread(std::exception_ptr error);

    QMutex mParamLock;
    Value param;
    const ThreadProc toRunNoParam;
    const ThreadParamProc toRunParam;
};
