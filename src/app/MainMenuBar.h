#pragma once

#include "app/MenuItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QMenuBar;

// The one menu bar of the program, shared by the application and every window: its menus are built once,
// and each window's QMenuBar shows the same QMenus and QActions (AttachTo). The bar itself holds the Edit
// menu; the other menus are added at start-up by Menus::Init.
class MainMenuBar : public QObject {
    Q_OBJECT
public:
    // Builds the Edit menu.
    MainMenuBar();
    ~MainMenuBar() override;

    // The application's shared bar, created on the first call.
    static MainMenuBar& Shared();

    // The menu titles; the bar takes ownership of an added item and shows it as a menu.
    void Append(MenuItem* item);
    void Insert(int index, MenuItem* item);
    int Count() const { return mItems.Count(); }
    MenuItem* Item(int index) const { return mItems.Item(index); }
    MenuItem* Child(const QString& name) const { return mItems.Child(name); }

    // Shows the shared menus in a window's menu bar, including menus added later.
    void AttachTo(QMenuBar* bar);

    // Every item's Event_EnableMenu, then the active window's own menu enabling.
    void RefreshEnabling();

private:
    void EditMenu();

    MenuItemList mItems;
    QList<QPointer<QMenuBar>> mBars;
};
