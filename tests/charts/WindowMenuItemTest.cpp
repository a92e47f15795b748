#include "app/WindowMenuItem.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

TEST(WindowMenuItem, ShowsTheWindowsLatestTitleAndBringsItToTheFront) {
    ensureGuiApp();
    MenuItem windows(QStringLiteral("Windows"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Run 1"));
    auto* entry = new WindowMenuItem;
    entry->windowToSelect = &window;
    windows.Append(entry);

    window.setWindowTitle(QStringLiteral("Run 1 & 2"));
    entry->SetEnabled(false);
    windows.RefreshEnabling();
    EXPECT_EQ(entry->Text(), QStringLiteral("Run 1 & 2"));
    EXPECT_EQ(entry->action()->text(), QStringLiteral("Run 1 && 2")); // shown as it stands, no mnemonic
    EXPECT_TRUE(entry->Enabled());

    // Choosing it shows a window that was hidden behind others; the check mark stays the window's.
    entry->action()->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(entry->Checked());

    windows.Remove(entry);
    EXPECT_EQ(windows.Count(), 0);
    delete entry;
}

TEST(WindowMenuItem, DeletedEntryLeavesItsMenu) {
    ensureGuiApp();
    MenuItem windows(QStringLiteral("Windows"));
    auto* entry = new WindowMenuItem;
    windows.Append(entry);
    delete entry;
    EXPECT_EQ(windows.Count(), 0);
    windows.RefreshEnabling(); // no dangling entry is reached
}

} // namespace
