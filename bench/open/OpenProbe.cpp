// The program as a launch with one document runs it (controller, menus, home window, the document opened
// through the reader search into a session window), offscreen and without the single-instance claim. Once the
// session window has painted and the events of that paint have run, it writes one line to standard output,
// "painted <monotonic ns> <peak resident kB> <CPU ms> <window width> <window height>", and quits. bench_open
// launches it and times it.
#include "app/App.h"
#include "app/AppProxy.h"
#include "app/FileTypes.h"
#include "app/HomeWindow.h"
#include "app/Startup.h"
#include "platform/FolderItem.h"
#include "platform/QtBoundary.h"
#include "prefs/PrefsWindowOpener.h"
#include "window/DisplayWindow.h"
#include "window/SessionWindowOpener.h"

#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {

qint64 peakResidentKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Reports once, after the first paint of a session window has been handled.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!mReported && event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<DisplayWindow*>(static_cast<QWidget*>(watched)->window())) {
            mReported = true;
            const QSize window = static_cast<QWidget*>(watched)->window()->size();
            QTimer::singleShot(0, this, QtBoundary::Slot([window] {
                                   const auto now = std::chrono::steady_clock::now().time_since_epoch();
                                   std::printf(
                                       "painted %lld %lld %.1f %d %d\n",
                                       static_cast<long long>(
                                           std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                                       static_cast<long long>(peakResidentKB()), cpuMilliseconds(),
                                       window.width(), window.height());
                                   std::fflush(stdout);
                                   std::_Exit(0); // the figures are taken; tearing down is not part of them
                               }));
        }
        return false;
    }

private:
    bool mReported = false;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <session file>\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    App app(qtArgc, argv);
    Startup::Steps steps;
    steps.initFileTypes = FileTypes::CreateAll;
    steps.createController = [](App& application) {
        AppProxy::Services services;
        PrefsWindowOpener::Install(services.windows);
        services.windows.showSessionWindow = &SessionWindowOpener::Show;
        return std::make_unique<AppProxy>(application, application.SharedMenus(), application.SharedMenuBar(),
                                          std::move(services));
    };
    Startup::Run(app, steps);
    HomeWindow home(
        app.SharedMenuBar(), [&app](const FolderItem& item) { app.Event_OpenDocument(item); },
        [&app] { app.Quit(); });
    home.show();
    PaintWatch watch;
    app.installEventFilter(&watch);
    app.DeliverLaunchEvents({FolderItem::FromNativePath(argv[1])});
    return App::exec();
}
