// Shows one window of the software update so it can be looked at (and captured) on a real display:
// "offer" runs a check over a saved reply offering one update with a description, which asks the question;
// "progress" shows the download's progress window part way. Quits after the given seconds (default 8).
#include "platform/Prompter.h"
#include "platform/widgets/WidgetPrompter.h"
#include "update/widgets/ProgressWindow.h"
#include "update/widgets/UpdateHelper.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

void showOffer() {
    QTemporaryDir dir;
    QFile reply(dir.filePath(QStringLiteral("reply.xml")));
    if (!reply.open(QIODevice::WriteOnly)) {
        return;
    }
    const QByteArray description =
        QByteArray("Velmora 2.1 reads Traqmate Trackvision files and draws the track map twice as fast.")
            .toBase64();
    reply.write("<Versions><VersionInfo version=\"2.1\" updateURL=\"http://updates.velmora.example.org/"
                "Velmora%202.1.zip\">" +
                description + "</VersionInfo></Versions>");
    reply.close();
    UpdateServices services = UpdateServices::Program();
    services.log = nullptr;
    UpdateHelper helper(FolderItem(reply.fileName()), QStringLiteral("Velmora"), services);
    helper.CheckForUpdates(nullptr);
}

void showProgress() {
    ProgressWindow window;
    window.SetText(QStringLiteral("Downloading Velmora 2.1.zip"));
    window.ResetProgress(1000);
    window.SetProgressValue(420);
    window.ShowModal();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("progress");
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 8;
    WidgetPrompter prompter;
    Prompter::install(&prompter);
    // Closing the modal window ends its display, and with it the program.
    QTimer::singleShot(seconds * 1000, &application, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    if (what == QLatin1String("offer")) {
        showOffer();
    } else {
        showProgress();
    }
    return 0;
}
