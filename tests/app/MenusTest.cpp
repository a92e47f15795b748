#include "app/Menus.h"
#include "app/App.h"
#include "app/AppProxy.h"
#include "app/MainMenuBar.h"

#include "MenuTree.h"
#include "TestApp.h"
#include "support/TempHome.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds the menus into the bar before attaching the bar to the window's menu bar.
struct BuiltMenus {
    MainMenuBar bar;
    Menus menus;
    QMainWindow window;

    explicit BuiltMenus(const std::optional<QString>& defaultReadDataType = std::nullopt) {
        menus.Init(bar, defaultReadDataType);
        bar.AttachTo(window.menuBar());
    }
    QString tree() { return menuTree(window.menuBar()->actions()); }
};

} // namespace

TEST(Menus, MenuBarShowsEveryMenuInOrderWithItsShortcuts) {
    BuiltMenus built;
    EXPECT_EQ(built.tree(), QStringLiteral("&File\n"
                                           "  Read Data\n"
                                           "    GTech Pro [Ctrl+I]\n"
                                           "    GPS\n"
                                           "  Open Session… [Ctrl+O]\n"
                                           "  Close Window [Ctrl+W]\n"
                                           "  -\n"
                                           "  Compare with Session… [Ctrl+Alt+O]\n"
                                           "  Close Comparison Session [Ctrl+Alt+W]\n"
                                           "  -\n"
                                           "  &Quit [Ctrl+Q]\n"
                                           "&Edit\n"
                                           "  Undo [Ctrl+Z]\n"
                                           "  -\n"
                                           "  Cut [Ctrl+X]\n"
                                           "  Copy [Ctrl+C]\n"
                                           "  Paste [Ctrl+V]\n"
                                           "  Clear\n"
                                           "  -\n"
                                           "  Select All [Ctrl+A]\n"
                                           "  -\n"
                                           "  &Preferences...\n"
                                           "&Windows\n"
                                           "&Help\n"
                                           "  About Velmora...\n"
                                           "  -\n"
                                           "  Velmora Help\n"
                                           "  Check for updates…\n"
                                           "  -\n"
                                           "  Tutorial Sessions\n"
                                           "    Comparison Tutorial\n"
                                           "    Advanced Review Tutorial Session 1\n"
                                           "    Advanced Review Tutorial Session 2\n"));
    // Child finds items by name, and Text carries no mnemonic.
    EXPECT_EQ(built.bar.Child(QStringLiteral("EditMenu"))->Child(QStringLiteral("EditSelectAll"))->Text(),
              QStringLiteral("Select All"));
}

// With the application's handler sets and no window serving an item: the window-served File items, the
// empty Windows menu and the separator below About are disabled; the Edit items wait for a text field.
// Everything else is enabled.
TEST(Menus, ApplicationHandlerSetsGiveTheStartingEnabledStates) {
    TempHome home;
    MainMenuBar bar;
    Menus menus;
    // The proxy pushes the application's handler sets onto the menu items.
    AppProxy controller(testApp(), menus, bar);
    QMainWindow window;
    bar.AttachTo(window.menuBar());
    // Enabled states are valid only after a refresh, so they are refreshed before being read.
    bar.RefreshEnabling();
    EXPECT_EQ(disabledEntries(window.menuBar()->actions()),
              (QStringList{"Close Window", "Compare with Session…", "Close Comparison Session", "Undo", "Cut",
                           "Copy", "Paste", "Clear", "Select All", "&Windows", "-"}));
    // A missing "Application" section is created on the way.
    EXPECT_TRUE(controller.GetPrefsFor(QStringLiteral("Application"), false));
}

TEST(Menus, DefaultReadDataItemGetsCommandI) {
    const struct {
        std::optional<QString> preference;
        bool gtechPro;
        bool gps;
    } cases[] = {
        {std::nullopt, true, false},
        {QStringLiteral("GTech Pro"), true, false},
        {QStringLiteral("GPS"), false, true},
        {QStringLiteral("gps"), false, true},
        {QStringLiteral("Traqmate"), false, false},
    };
    const QKeySequence commandI(Qt::CTRL | Qt::Key_I);
    for (const auto& c : cases) {
        BuiltMenus built(c.preference);
        EXPECT_EQ(built.menus.mReadDataGTechPro->action()->shortcut() == commandI, c.gtechPro);
        EXPECT_EQ(built.menus.mReadDataNMEA->action()->shortcut() == commandI, c.gps);
        // KeyboardShortcut reports the same choice as "CmdI" or as empty.
        EXPECT_EQ(built.menus.mReadDataGTechPro->KeyboardShortcut(), c.gtechPro ? "CmdI" : "");
    }
    // After a preferences change the shortcut moves.
    BuiltMenus built(QStringLiteral("GPS"));
    built.menus.SetDefaultReadDataShortcut(std::nullopt);
    EXPECT_EQ(built.menus.mReadDataGTechPro->action()->shortcut(), commandI);
    EXPECT_TRUE(built.menus.mReadDataNMEA->action()->shortcut().isEmpty());
}

TEST(Menus, EveryWindowShowsTheSameMenus) {
    BuiltMenus built;
    QMainWindow second;
    built.bar.AttachTo(second.menuBar());
    // Both bars hold the very same QAction objects, so any change shows in every window.
    EXPECT_EQ(second.menuBar()->actions(), built.window.menuBar()->actions());

    // A window's entry in the Windows menu shows in every bar and makes the menu usable.
    built.menus.mWindowsMenu->Append(new MenuItem(QStringLiteral("Session.grr")));
    built.bar.RefreshEnabling();
    // Adding an entry makes the Windows menu enabled once the bar is refreshed.
    EXPECT_TRUE(built.menus.mWindowsMenu->Enabled());
    EXPECT_EQ(menuTree(second.menuBar()->actions()).count(QStringLiteral("Session.grr")), 1);
}

namespace {

struct CloseCounter {
    int closes = 0;
    bool Close() {
        ++closes;
        return true;
    }
};

// Installs bar as the application's menu bar for one test.
struct InstalledMenuBar {
    MainMenuBar* previous;
    // Remembers the bar that was installed and puts it back in the destructor, so later tests see
    // the application's own bar.
    explicit InstalledMenuBar(MainMenuBar& bar) : previous(testApp().MenuBar()) {
        testApp().SetMenuBar(&bar);
    }
    ~InstalledMenuBar() { testApp().SetMenuBar(previous); }
};

} // namespace

// The enabling is brought up to date before a shortcut is matched: a handler set pushed since the last
// refresh takes the shortcut at once.
TEST(Menus, ShortcutActsOnUpToDateEnabling) {
    BuiltMenus built;
    InstalledMenuBar installed(built.bar);
    built.window.show();
    built.window.activateWindow();
    // A key click reaches shortcuts only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&built.window));
    built.bar.RefreshEnabling();
    ASSERT_FALSE(built.menus.mFileCloseItem->Enabled());

    CloseCounter counter;
    // No refresh follows this push, yet Ctrl+W runs the handler because the enabling is refreshed
    // before the shortcut is matched.
    built.menus.mFileCloseItem->SetItemHandlers(DynMenuItem::SelectItem1(&counter, &CloseCounter::Close));
    QTest::keyClick(&built.window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(counter.closes, 1);

    // After the set is removed, the item is disabled again at the next key, and the count stays at
    // 1.
    built.menus.mFileCloseItem->ClearItemHandlers(DynMenuItem::SelectItem1(&counter, &CloseCounter::Close));
    QTest::keyClick(&built.window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(counter.closes, 1);
}

TEST(Menus, EditItemsWorkOnTheFocusedTextField) {
    BuiltMenus built;
    // setCentralWidget gives the window ownership of the field.
    auto* field = new QPlainTextEdit(QStringLiteral("12.5 mph"));
    built.window.setCentralWidget(field);
    built.window.show();
    built.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&built.window));
    field->setFocus();
    // The Edit items act on the focused widget, so focus is confirmed first.
    ASSERT_EQ(QApplication::focusWidget(), field);

    MenuItem* edit = built.bar.Child(QStringLiteral("EditMenu"));
    edit->Child(QStringLiteral("EditSelectAll"))->Choose();
    EXPECT_EQ(field->textCursor().selectedText(), QStringLiteral("12.5 mph"));
    edit->Child(QStringLiteral("EditClear"))->Choose();
    EXPECT_TRUE(field->toPlainText().isEmpty());
}

TEST(Menus, DefaultReadDataTypeFollowsTheApplicationPreferences) {
    const QKeySequence commandI(Qt::CTRL | Qt::Key_I);
    const struct {
        Value stored;
        bool gps;
    } cases[] = {{Value("GPS"), true}, {Value(), false}};
    for (const auto& c : cases) {
        TempHome home;
        MainMenuBar bar;
        Menus menus;
        AppProxy controller(testApp(), menus, bar);
        // Passing true creates the section if it is missing, so the value can be stored.
        controller.GetPrefsFor(QStringLiteral("Application"), true)
            ->SetValue(QStringLiteral("DefaultReadDataType"), c.stored);
        // The notification is what applies the stored preference to the menus.
        controller.PrefsChangeHandlerNotify(nullptr);
        EXPECT_EQ(menus.mReadDataNMEA->action()->shortcut() == commandI, c.gps);
        EXPECT_EQ(menus.mReadDataGTechPro->action()->shortcut() == commandI, !c.gps);
    }
}

// Alt+letter opens each menu of the bar and F10 the first; the mnemonic lives only in the shown text, so the
// item texts the program compares and stores stay as they are. A window title is shown as it stands.
TEST(Menus, KeyboardReachesEveryMenu) {
    BuiltMenus built;
    auto* entry = new MenuItem;
    entry->SetLiteralText(QStringLiteral("Run & Gun"));
    built.menus.mWindowsMenu->Append(entry);
    built.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&built.window));
    built.bar.RefreshEnabling();

    EXPECT_EQ(entry->Text(), "Run & Gun");
    // A literal "&" is doubled in the shown text so that it is not taken as a mnemonic.
    EXPECT_EQ(entry->action()->text(), "Run && Gun");
    const struct {
        MenuItem* menu;
        Qt::Key key;
        const char* text;
    } cases[] = {
        {built.menus.mFileMenu, Qt::Key_F, "File"},
        {built.bar.Child(QStringLiteral("EditMenu")), Qt::Key_E, "Edit"},
        {built.menus.mWindowsMenu, Qt::Key_W, "Windows"},
        {built.menus.mHelpMenu, Qt::Key_H, "Help"},
        {built.menus.mFileMenu, Qt::Key_F10, "File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.menu->Text(), c.text);
        // F10 is pressed without a modifier and opens the first menu.
        QTest::keyClick(&built.window, c.key, c.key == Qt::Key_F10 ? Qt::NoModifier : Qt::AltModifier);
        QMenu* menu = c.menu->action()->menu();
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        // Closing the menu and waiting for it to hide keeps an open popup from catching the next
        // case's key.
        menu->close();
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
    }
}
