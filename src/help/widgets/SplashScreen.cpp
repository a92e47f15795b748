#include "help/widgets/SplashScreen.h"

#include "help/widgets/HelpWindow.h"
#include "platform/QtBoundary.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

constexpr QSize kSize(435, 266);

} // namespace

SplashScreen* SplashScreen::Show(std::function<void()> closed, const BuildInfo& info,
                                 BundleResources& resources, StartTimer timer) {
    auto* splash = new SplashScreen(std::move(closed), info, resources, std::move(timer));
    splash->show();
    return splash;
}

// Not kept above other windows: a question asked while it shows must lie above it.
SplashScreen::SplashScreen(std::function<void()> closed, const BuildInfo& info, BundleResources& resources,
                           StartTimer timer)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), mClosed(std::move(closed)),
      mStartTimer(std::move(timer)), mPanel(*this, kSize.height(), info, resources) {
    setFixedSize(kSize);
    setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    if (!mStartTimer) {
        mStartTimer = [this](int ms, std::function<void()> fire) {
            QTimer::singleShot(ms, this, QtBoundary::Slot(std::move(fire)));
        };
    }
}

void SplashScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        QtBoundary::Run([this] { Event_Open(); });
    }
}

void SplashScreen::Event_Open() {
    setWindowTitle(QStringLiteral("About Velmora"));
    mStartTimer(kTimeoutMs, [this] { TimeoutTimer_Action(); });
}

// The splash goes first; the help and the closed call run after it, and it is deleted only once they have
// returned.
void SplashScreen::TimeoutTimer_Action() {
    hide();
    close();
    FollowUps();
}

// A modal window (the question about saved error reports, the report window) is answered first: the help
// would cover it. Whatever the help does, closed is called.
void SplashScreen::FollowUps() {
    if (QApplication::activeModalWidget()) {
        mStartTimer(kModalWaitMs, [this] { FollowUps(); });
        return;
    }
    const std::function<void()> closed = std::move(mClosed);
    deleteLater();
    QtBoundary::Run([] {
        // A document opened with the program has shown its own first-time help by now: the welcome would
        // take its place, so it waits for a later start.
        const HelpWindow* shown = HelpWindow::Existing();
        if (!shown || !shown->isVisible()) {
            HelpWindow::DoFirstHelp(QStringLiteral("index"));
        }
    });
    if (closed) {
        closed();
    }
}
