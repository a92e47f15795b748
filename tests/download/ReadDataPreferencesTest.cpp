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

// File > Read Data > GTech Pro without a port: after its message the download brings the one preferences
// window forward (the open one, else a new one), modally, on the G-Tech Pro RR tab, never a second window
// whose saved values the first would not show; it goes on once the window has closed. The tab's first-time
// help is asked for last, by the modal window, so the help shows that topic above it.
TEST(ReadDataPreferences, MissingSettingsBringTheOneWindowForwardOnTheDevicesTab) {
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
    const QString missing =
        QStringLiteral("You must specify what serial port to use and where downloaded files will be stored!");

    for (const bool preferencesOpen : {true, false}) {
        SCOPED_TRACE(preferencesOpen ? "preferences open" : "no preferences window");
        if (preferencesOpen) {
            proxy.MenuHandlerEditPreferences();
        }
        const std::vector<PrefsWindow*> open = openPrefsWindows();
        ASSERT_EQ(open.size(), preferencesOpen ? 1u : 0u);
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

        ASSERT_EQ(seen.windows.size(), 1u);
        if (preferencesOpen) {
            EXPECT_EQ(seen.windows, open);
        }
        EXPECT_EQ(seen.modal, seen.windows[0]);
        EXPECT_EQ(seen.tab, "GTechPro RR");
        ASSERT_FALSE(helpAsked.isEmpty());
        EXPECT_EQ(helpAsked.last(), "gtp_prefs (modal)");
        // Still no port once it closed: nothing downloads.
        EXPECT_EQ(prompter.messages().mid(prompter.messages().size() - 2), (QStringList{missing, missing}));
        EXPECT_TRUE(openPrefsWindows().empty());
    }
    proxy.EventClose();
}
