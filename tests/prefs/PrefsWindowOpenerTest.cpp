#include "PrefsTestSupport.h"

#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "app/AppProxy.h"
#include "prefs/PrefsTabWidget.h"
#include "prefs/PrefsWindow.h"
#include "prefs/PrefsWindowOpener.h"
#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

// An application controller whose windows are the program's preferences window and `others`, over a
// temporary home.
struct OpenerController {
    explicit OpenerController(const std::function<void(AppWindows&)>& others = {}) {
        AppProxy::Services services;
        services.readers = ReaderRegistry({});
        PrefsWindowOpener::Install(services.windows);
        if (others) {
            others(services.windows);
        }
        proxy = std::make_unique<AppProxy>(app, app.SharedMenus(), app.SharedMenuBar(), std::move(services));
    }
    ~OpenerController() { proxy->EventClose(); }

    App& app = ensureGuiApp();
    TempHome home;
    ScriptedPrompter prompter;
    std::unique_ptr<AppProxy> proxy;
};

} // namespace

// Edit > Preferences shows one window with the device tabs, brought forward again when it is open.
TEST(PrefsWindowOpener, EditPreferencesShowsOneWindowWithTheDeviceTabs) {
    OpenerController controller;
    AppProxy& proxy = *controller.proxy;

    EXPECT_TRUE(proxy.MenuHandlerEditPreferences());
    ASSERT_EQ(openPrefsWindows().size(), 1u);
    PrefsWindow* window = openPrefsWindows()[0];
    EXPECT_EQ(window->PrefsTabPanel()->count(), 3);
    EXPECT_EQ(window->PrefsTabPanel()->tabText(1), "GPS");
    EXPECT_EQ(window->PrefsTabPanel()->tabText(2), "Edelbrock QuikData");
    window->SelectPanel("EdelbrockQuikData");

    EXPECT_TRUE(proxy.MenuHandlerEditPreferences());
    EXPECT_EQ(openPrefsWindows(), std::vector<PrefsWindow*>{window});
    EXPECT_EQ(window->PrefsTabPanel()->currentIndex(), 0);
    QPointer<PrefsWindow> closing = window;
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull()); // closing deletes it
}

// File > Read Data > GPS without a port to read opens the preferences on the GPS tab, where it is chosen;
// the tab's first-time help is the topic the help window is left on.
TEST(PrefsWindowOpener, ReadDataGPSWithoutSettingsOpensTheGPSTab) {
    bool gpsWindowRan = false;
    QStringList helpAsked;
    OpenerController controller([&](AppWindows& windows) {
        windows.runGPSStatus = [&](const GPSPortSettings&) { gpsWindowRan = true; };
        windows.firstHelp = [&](const QString& topic) { helpAsked << topic; };
    });

    EXPECT_TRUE(controller.proxy->MenuHandlerReadDataNMEA());
    EXPECT_FALSE(gpsWindowRan);
    ASSERT_EQ(openPrefsWindows().size(), 1u);
    PrefsWindow* window = openPrefsWindows()[0];
    EXPECT_EQ(window->PrefsTabPanel()->tabText(window->PrefsTabPanel()->currentIndex()), "GPS");
    EXPECT_EQ(helpAsked, (QStringList{"app_prefs_nmea", "gps_prefs"}));
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
