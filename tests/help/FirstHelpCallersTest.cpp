#include "HelpTestSupport.h"
#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "help/widgets/HelpWindow.h"
#include "prefs/PrefsWindow.h"

#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The preferences window asks for its first-time help as the program wires it: the help window shows
// "app_prefs_nmea" the first time the window opens, and never again.
TEST(FirstHelpCallersTest, PreferencesWindowShowsItsTopicOnce) {
    ensureGuiApp();
    HelpWindow::UseServices(welcomeHelp("app_prefs_nmea", "Preferences", "Prefs"));

    PrefsStore store;
    PrefsWindow::Services services;
    services.prefs = &store;
    services.firstHelp = &HelpWindow::DoFirstHelp;
    for (const FileType& type : FileTypes::GetFileTypes(true, Value())) {
        services.fileTypeNames.append(type.Name);
    }
    {
        PrefsWindow window(services);
        window.show();
        ASSERT_TRUE(HelpWindow::Existing());
        EXPECT_TRUE(HelpWindow::Existing()->isVisible());
        EXPECT_EQ(HelpWindow::Existing()->HelpView()->toPlainText(), "Prefs");
    }
    HelpWindow::Existing()->MenuHandleFileCloseItem();
    PrefsWindow later(services);
    later.show();
    EXPECT_FALSE(HelpWindow::Existing()->isVisible());
    // The program's preferences store is the preferences every part of the program reads.
    EXPECT_TRUE(
        store.GetPrefsFor(QStringLiteral("FirstHelp"), false)->HasKey(QStringLiteral("app_prefs_nmea")));

    delete HelpWindow::Existing();
    HelpWindow::UseServices(std::nullopt);
}
