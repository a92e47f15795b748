#include "diagnostics/widgets/DebugLog.h"

#include "diagnostics/widgets/DebugWindow.h"
#include "platform/QtBoundary.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

DebugLog::DebugLog(bool preliminary, Clock now) : mPreliminary(preliminary), mNow(std::move(now)) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // The window goes with the event loop: a window left over after the application object is gone
        // could not be destroyed safely.
        connect(application, &QCoreApplication::aboutToQuit, this, QtBoundary::Slot([this] {
                    mQuitting = true;
                    if (mWindow) {
                        mWindow->SetQuitting();
                        mWindow.reset();
                    }
                }));
    }
}

DebugLog::~DebugLog() = default;

DebugLog& DebugLog::Shared() {
    static DebugLog* const shared = [] {
        auto* log = new DebugLog();
        if (QCoreApplication* application = QCoreApplication::instance()) {
            log->moveToThread(application->thread());
        }
        return log;
    }();
    return *shared;
}

namespace {

// Windows need a QApplication; a program without one (a command-line tool) keeps no log.
bool hasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

bool DebugLog::onMainThread() const {
    return hasWidgets() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void DebugLog::Log(const QString& message) {
    if (!mPreliminary) {
        return;
    }
    const QDateTime stamp = mNow();
    if (message.isEmpty() || mQuitting) {
        return;
    }
    if (onMainThread()) {
        DequeueLog(); // what other threads logged earlier comes first
        EnsureInstance(true);
        mWindow->LogMessage(message, stamp);
        return;
    }
    const QMutexLocker lock(&mQueueLock);
    mQueued.emplace_back(message, stamp);
    if (!mDrainQueued) {
        mDrainQueued = true;
        QMetaObject::invokeMethod(this, QtBoundary::Slot([this] { DequeueLog(); }), Qt::QueuedConnection);
    }
}

void DebugLog::DequeueLog() {
    std::vector<std::pair<QString, QDateTime>> queued;
    {
        const QMutexLocker lock(&mQueueLock);
        queued.swap(mQueued);
        mDrainQueued = false;
    }
    if (queued.empty() || mQuitting || !hasWidgets()) {
        return;
    }
    EnsureInstance(true);
    for (const auto& [message, stamp] : queued) {
        mWindow->LogMessage(message, stamp);
    }
}

void DebugLog::EnsureInstance(bool show) {
    QWidget* front = QApplication::activeWindow();
    if (!mWindow) {
        mWindow = std::make_unique<DebugWindow>();
        placeAtBottomRight();
    }
    if (show && !mWindow->isVisible()) {
        mWindow->show();
        if (!mPlacedShown) {
            // Again once the window manager has put its frame around it, so the whole frame is on screen.
            placeAtBottomRight();
            QTimer::singleShot(100, this, QtBoundary::Slot([this] {
                                   if (mWindow) {
                                       placeAtBottomRight();
                                   }
                               }));
            mPlacedShown = true;
        }
    }
    // Logging never leaves the debug window in front of the window the user works in.
    if (front != nullptr && front != mWindow.get()) {
        front->raise();
        front->activateWindow();
    }
}

void DebugLog::placeAtBottomRight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame's bottom-right corner goes into the available area's; the frame is known once shown.
    const QRect available = screen->availableGeometry();
    const QRect frame = mWindow->frameGeometry();
    const QRect content = mWindow->geometry();
    const QPoint frameTopLeft(available.x() + available.width() - frame.width(),
                              available.y() + available.height() - frame.height());
    mWindow->setGeometry(QRect(frameTopLeft + (content.topLeft() - frame.topLeft()), content.size()));
}

void DebugLog::ShowNow() {
    if (mWindow) {
        mWindow->show();
        mWindow->raise();
        mWindow->activateWindow();
    }
}

int32_t DebugLog::GetMaxRows() {
    if (!mPreliminary) {
        return 0;
    }
    EnsureInstance(false);
    return mWindow->Rows().MaxRows();
}

void DebugLog::SetMaxRows(int32_t rows) {
    if (!mPreliminary || rows <= 0) {
        return;
    }
    EnsureInstance(false);
    mWindow->Rows().SetMaxRows(rows);
}
