/*
 * Owns the shared menu titles and mirrors them into every attached window's QMenuBar. Insert turns
 * each item into a menu and adds its action to each live bar, and AttachTo adds all existing menus
 * to a new bar. RefreshEnabling walks the items before letting the active window adjust them. Bars
 * are held through QPointer, so bars whose windows are destroyed become null and are skipped.
 */
#include "app/MainMenuBar.h"

#include "app/App.h"
#include "app/MenuEnablingWindow.h"
#include "app/TextEditingMenuItem.h"
#include "platform/QtBoundary.h"
#include "platform/RuntimeException.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QShortcut>

MainMenuBar::MainMenuBar() {
    EditMenu();
}

// The menus go before the bar's QObject children are torn down, so no window's bar shows a dying action.
MainMenuBar::~MainMenuBar() {
    for (const QPointer<QMenuBar>& bar : mBars) {
        if (bar) {
            bar->clear();
        }
    }
}

MainMenuBar& MainMenuBar::Shared() {
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    // Throws when the running application object is not an App.
    if (!app) {
        throw NilObjectException(QStringLiteral("The shared menu bar needs the application object"));
    }
    return app->SharedMenuBar();
}

void MainMenuBar::EditMenu() {
    auto* title = new MenuItem;
    title->SetName(QStringLiteral("EditMenu"));
    title->SetText(QStringLiteral("Edit"));
    title->SetMnemonic(QLatin1Char('E'));
    Append(title);

    using Command = TextEditingMenuItem::Command;
    const struct {
        const char* name;
        const char* text;
        const char* shortcut;
        Command command;
    } entries[] = {
        {"EditUndo", "Undo", "Cmd+Z", Command::Undo},
        {"UntitledSeparator", "-", nullptr, Command::Undo},
        {"EditCut", "Cut", "Cmd+X", Command::Cut},
        {"EditCopy", "Copy", "Cmd+C", Command::Copy},
        {"EditPaste", "Paste", "Cmd+V", Command::Paste},
        {"EditClear", "Clear", "", Command::Clear},
        {"UntitledSeparator0", "-", nullptr, Command::Undo},
        {"EditSelectAll", "Select All", "Cmd+A", Command::SelectAll},
    };
    for (const auto& entry : entries) {
        const QString text = QString::fromUtf8(entry.text);
        // A null shortcut marks a separator row, built as a plain MenuItem whose "-" text makes it
        // a separator; an empty shortcut, as for Clear, still gives a text-editing item but no
        // keys.
        MenuItem* item = entry.shortcut ? new TextEditingMenuItem(text, entry.command) : new MenuItem(text);
        item->SetName(QString::fromUtf8(entry.name));
        if (entry.shortcut) {
            item->SetKeyboardShortcut(QString::fromUtf8(entry.shortcut));
        }
        Child(QStringLiteral("EditMenu"))->Append(item);
    }
}

void MainMenuBar::Append(MenuItem* item) {
    Insert(Count(), item);
}

void MainMenuBar::Insert(int index, MenuItem* item) {
    // MakeMenu must run before item->action() is read, because it replaces the item's action with
    // its QMenu's menuAction; each bar inserts the new menu before the returned action.
    QAction* before = mItems.Insert(index, item);
    item->MakeMenu();
    item->setParent(this);
    for (const QPointer<QMenuBar>& bar : mBars) {
        if (bar) {
            bar->insertAction(before, item->action());
        }
    }
}

void MainMenuBar::AttachTo(QMenuBar* bar) {
    // Drops entries whose bar has already been destroyed before the new bar is added.
    mBars.removeAll(QPointer<QMenuBar>());
    mBars.append(bar);
    for (MenuItem* item : mItems) {
        bar->addAction(item->action());
    }
    // F10 opens the first menu, as in the other programs of a Linux desktop.
    auto* openFirstMenu = new QShortcut(QKeySequence(Qt::Key_F10), bar, nullptr, nullptr, Qt::WindowShortcut);
    connect(openFirstMenu, &QShortcut::activated, bar, QtBoundary::Slot([bar] {
                const QList<QAction*> menus = bar->actions();
                if (!menus.isEmpty()) {
                    bar->setActiveAction(menus.first());
                }
            }));
    // The newly attached bar gets its enabled states at once instead of waiting for a menu to
    // open.
    RefreshEnabling();
}

void MainMenuBar::RefreshEnabling() {
    for (MenuItem* item : mItems) {
        item->RefreshEnabling();
    }
    if (auto* window = dynamic_cast<MenuEnablingWindow*>(QApplication::activeWindow())) {
        window->EnableMenuItems();
    }
}
