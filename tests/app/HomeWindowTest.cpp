/*
 * Tests HomeWindow, which is built over a MainMenuBar with one callback for opening a file and one
 * for quitting. The tests check the window's title, the four top menus it carries, and that
 * closing it quits once. They also check that dropped local files open only after the drop has
 * returned, that drops other than files are refused, and that nothing is accepted while an
 * application-modal dialog is open.
 */
#include "app/HomeWindow.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Fills the menu bar before the window is built over it. The two callbacks record each opened
// absolute path and count each quit.
struct Home {
    MainMenuBar bar;
    Menus menus;
    QStringList opened;
    int quits = 0;
    std::unique_ptr<HomeWindow> window;

    Home() {
        menus.Init(bar, std::nullopt);
        window = std::make_unique<HomeWindow>(
            bar, [this](const FolderItem& item) { opened.append(item.AbsolutePath()); }, [this] { ++quits; });
    }
};

} // namespace

TEST(HomeWindow, CarriesTheMenuBarAndQuitsWhenClosed) {
    Home home;
    EXPECT_EQ(home.window->windowTitle(), "Velmora");
    QStringList titles;
    for (const QAction* action : home.window->menuBar()->actions()) {
        titles.append(action->text());
    }
    // The window shows the top-level menus of the bar it was given.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Windows", "&Help"}));
    home.window->show();
    EXPECT_TRUE(home.window->close());
    // One close gives exactly one call to the quit callback.
    EXPECT_EQ(home.quits, 1);
}

// A drop reaches the widget that accepted the drag's entry, as in a real drag.
TEST(HomeWindow, DroppedFilesAreOpened) {
    Home home;
    home.window->show();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/data/Run 1.grr"), QUrl("https://example.org/x.grr"),
                   QUrl::fromLocalFile("/data/log.gps")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // The entry event is sent first because it is this acceptance that lets the later drop
    // through.
    QApplication::sendEvent(home.window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(home.window.get(), &drop);
    // The files open once the drop has returned, so a dialog they ask never runs inside it.
    EXPECT_TRUE(home.opened.isEmpty());
    // Delivers the queued events, and only now do the files reach the open callback, in the order
    // they were dropped.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(home.opened, (QStringList{"/data/Run 1.grr", "/data/log.gps"}));

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(home.window.get(), &textEnter);
    // Data with no URLs is refused at entry.
    EXPECT_FALSE(textEnter.isAccepted());

    // While a modal window waits for an answer, nothing opens behind it.
    QDialog question;
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    QDragEnterEvent blocked(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(home.window.get(), &blocked);
    // With an application-modal dialog open, the window refuses the drag at entry.
    EXPECT_FALSE(blocked.isAccepted());
}
