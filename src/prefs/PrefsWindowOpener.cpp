#include "prefs/PrefsWindowOpener.h"

#include "app/AppWindows.h"
#include "prefs/EdelbrockQuikDataPrefsPane.h"
#include "prefs/NMEA_XMLPrefsPane.h"
#include "prefs/PrefsWindow.h"

#include <QApplication>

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

void PrefsWindowOpener::Show(const QString& sectionKey) {
    PrefsWindow* window = GetPrefsWindow();
    window->SelectPanel(sectionKey);
    window->show();
    window->raise();
    window->activateWindow();
}

void PrefsWindowOpener::Install(AppWindows& windows) {
    windows.showPreferences = &Show;
    // The G-Tech Pro RR pane is put first by its own subsystem.
    windows.prefsPanels.push_back([] { return std::make_unique<NMEA_XMLPrefsPane>(); });
    windows.prefsPanels.push_back([] { return std::make_unique<EdelbrockQuikDataPrefsPane>(); });
}
