#include "app/AppProxy.h"
#include "download/widgets/GTPRRDownload.h"
#include "prefs/PrefsTabWidget.h"
#include "prefs/PrefsTestSupport.h"
#include "prefs/PrefsWindow.h"
#include "prefs/PrefsWindowOpener.h"
#include "support/ScriptedPrompter.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the preferences showed while the download waited for them.
struct Seen {
    std::vector<PrefsWindow*> windows;
    QWidget* modal = nullptr;
    QString tab;
};

} // namespace

// File > Read Data > GTech Pro without a port, while the preferences window is open: after its message the
// download brings that one window forward, modally, on the G-Tech Pro RR tab, instead of a second window
// whose saved values the first would not show; it goes on once the window has closed. The tab's first-time
// help is asked for by the modal window, so the help comes above it.
TEST(ReadDataPreferences, MissingSettingsBringTheOpenWindowForwardOnTheDevicesTab) {
    App& app = ensureGuiApp();
    TempHome home;
    ScriptedPrompter prompter;
    AppProxy::Services services;
    services.readers = ReaderRegistry({});
    PrefsWindowOpener::Install(services.windows);
    GTPRRDownload::Install(services.windows);
    QStringList helpAsked;
    services.windows.firstHelp = [&](const QString& topic) {
        const QWidget* modal = QApplication::activeModalWidget();
        helpAsked << topic + (qobject_cast<const PrefsWindow*>(modal) ? " (modal)" : "");
    };
    AppProxy proxy(app, app.SharedMenus(), app.SharedMenuBar(), std::move(services));

    proxy.MenuHandlerEditPreferences();
    const std::vector<PrefsWindow*> open = openPrefsWindows();
    ASSERT_EQ(open.size(), 1u);
    helpAsked.clear();
    Seen seen;
    QTimer::singleShot(0, [&] {
        seen.windows = openPrefsWindows();
        seen.modal = QApplication::activeModalWidget();
        if (auto* window = qobject_cast<PrefsWindow*>(seen.modal)) {
            seen.tab = window->PrefsTabPanel()->tabText(window->PrefsTabPanel()->currentIndex());
        }
        // Every one closes, so the download never waits for a window the test did not expect.
        for (PrefsWindow* window : openPrefsWindows()) {
            window->close();
        }
    });
    proxy.MenuHandlerReadDataGTechPro();

    EXPECT_EQ(seen.windows, open);
    EXPECT_EQ(seen.modal, open[0]);
    EXPECT_EQ(seen.tab, "GTechPro RR");
    EXPECT_EQ(helpAsked, QStringList{"gtp_prefs (modal)"});
    // Still no port once it closed: nothing downloads.
    const QString missing =
        QStringLiteral("You must specify what serial port to use and where downloaded files will be stored!");
    EXPECT_EQ(prompter.messages(), (QStringList{missing, missing}));
    EXPECT_TRUE(openPrefsWindows().empty());
    proxy.EventClose();
}
