#pragma once

#include "help/widgets/InfoPanel.h"

#include <QWidget>

#include <functional>

class QTimer;

// The first window of every run: the icon, the product name, the copyright and the version on a plain box
// without a title bar, centred on the screen. It takes no input and closes itself 4 seconds after it opened;
// then, once no modal window is up, the first-time help of "index" is shown (unless the help window already
// shows a topic, the first-time help of a document opened with the program) and closed is called.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    // Starts a one-shot countdown (the splash's time, a look whether a modal window has gone): calls fire
    // once, ms milliseconds from now.
    using StartTimer = std::function<void(int ms, std::function<void()> fire)>;

    static constexpr int kTimeoutMs = 4000;
    static constexpr int kModalWaitMs = 200;

    // Shows the splash; it deletes itself after it has closed. Tests pass their own countdown.
    static SplashScreen* Show(std::function<void()> closed, const BuildInfo& info = BuildInfo::Current(),
                              BundleResources& resources = BundleResources::Shared(), StartTimer timer = {});

    SplashScreen(std::function<void()> closed, const BuildInfo& info, BundleResources& resources,
                 StartTimer timer);

    const InfoPanel& Panel() const { return mPanel; }

    // The countdown's end: hide and close the splash, then the first-time help of "index", then closed.
    void TimeoutTimer_Action();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Event_Open();
    void FollowUps();

    std::function<void()> mClosed;
    StartTimer mStartTimer;
    InfoPanel mPanel;
    bool mOpened = false;
};
