#pragma once

#include "app/CommonConsts.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DebugWindow;

// The debug log of pre-release builds: Log stamps a message with the local date and time and appends it to
// the one DebugWindow, made (at the bottom right of the main screen) with the first message and shown again
// by every message after the user closed it. In a final release Log does nothing and no window is made.
//
// Threads: the window belongs to the main thread. A message logged there is appended at once; one logged on
// any other thread is queued with its stamp and appended by the main thread shortly after (one queued drain
// serves any number of messages), and a message logged on the main thread first drains the queue. So every
// message keeps its stamp, and the messages of each thread stay in the order they were logged.
class DebugLog final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit DebugLog(bool preliminary = CommonConsts::kPreliminary(),
                      Clock now = &QDateTime::currentDateTime);
    ~DebugLog() override;

    // The program's log, made on first use; it lives on the application's thread.
    static DebugLog& Shared();

    // From any thread; an empty message is ignored.
    void Log(const QString& message);

    // Main thread only.
    bool HasInstance() const { return mWindow != nullptr; }
    // Shows the window and brings it forward, when it exists.
    void ShowNow();
    // 0 in a final release; otherwise the window's row limit (the window is made, hidden, if need be).
    int32_t GetMaxRows();
    // Nothing in a final release or for rows of 0 or less; held rows are trimmed with the next message.
    void SetMaxRows(int32_t rows);
    DebugWindow* Window() const { return mWindow.get(); }

private:
    bool onMainThread() const;
    void DequeueLog();
    void EnsureInstance(bool show);
    void placeAtBottomRight();

    const bool mPreliminary;
    const Clock mNow;
    QMutex mQueueLock;
    std::vector<std::pair<QString, QDateTime>> mQueued; // guarded by mQueueLock
    bool mDrainQueued = false;                          // guarded by mQueueLock
    std::atomic<bool> mQuitting = false;
    bool mPlacedShown = false;
    std::unique_ptr<DebugWindow> mWindow;
};
