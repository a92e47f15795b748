#include "prefs/PrefsWindowOpener.h"

#include "app/AppWindows.h"
#include "prefs/EdelbrockQuikDataPrefsPane.h"
#include "prefs/NMEA_XMLPrefsPane.h"
#include "prefs/PrefsWindow.h"

#include <QApplication>
#include <QEventLoop>

PrefsWindow* PrefsWindowOpener::GetPrefsWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* prefs = qobject_cast<PrefsWindow*>(window);
        if (prefs && prefs->isVisible()) {
            return prefs;
        }
    }
    auto* window = new PrefsWindow(PrefsWindow::ProgramServices());
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

namespace {

// The tab is chosen once the window shows, so its first-time help is the topic the help is left on (opening
// asks for the first tab's), asked for by the window as it now is (modal or not).
void bringForward(PrefsWindow& window, const QString& sectionKey) {
    window.show();
    window.raise();
    window.activateWindow();
    window.SelectPanel(sectionKey);
}

} // namespace

void PrefsWindowOpener::Show(const QString& sectionKey) {
    bringForward(*GetPrefsWindow(), sectionKey);
}

void PrefsWindowOpener::RunModally(const QString& sectionKey) {
    PrefsWindow* window = GetPrefsWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Qt takes a new modality only from a hidden window.
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    bringForward(*window, sectionKey);
    loop.exec();
}

void PrefsWindowOpener::Install(AppWindows& windows) {
    windows.showPreferences = &Show;
    // The G-Tech Pro RR pane is put first by its own subsystem.
    windows.prefsPanels.push_back([] { return std::make_unique<NMEA_XMLPrefsPane>(); });
    windows.prefsPanels.push_back([] { return std::make_unique<EdelbrockQuikDataPrefsPane>(); });
}
