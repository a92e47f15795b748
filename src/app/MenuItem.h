#pragma once

#include "app/MenuItemList.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;

// One entry of the program's shared menus: a title, a submenu parent, a command or a separator ("-").
// It owns the QAction that every window's menu bar shows, becomes a QMenu as soon as it holds items, and
// owns the items appended to it. Choosing the item refreshes the enabling of the whole menu bar first, so a
// shortcut never acts on a stale state, and then raises Event_Action when the item is enabled.
class MenuItem : public QObject {
    Q_OBJECT
public:
    explicit MenuItem(const QString& text = {});
    ~MenuItem() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    // The item's own text, as the program compares and stores it. An "&" in it marks the mnemonic, as in
    // "&Quit".
    QString Text() const { return mText; }
    void SetText(const QString& text);
    // A text shown exactly as it stands, such as a window title: an "&" in it is no mnemonic.
    void SetLiteralText(const QString& text);
    // The letter Alt opens the item with; only the text the menus show gets the "&" (Text() stays as it is).
    void SetMnemonic(QChar letter);
    // The text the menus show.
    QString ShownText() const;
    // Shortcuts in the program's notation: "CmdW", "Cmd+Q", "Cmd-Opt-O"; Cmd is Ctrl and Opt is Alt.
    QString KeyboardShortcut() const { return mKeyboardShortcut; }
    void SetKeyboardShortcut(const QString& shortcut);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Child items; the item takes ownership.
    void Append(MenuItem* item);
    void Insert(int index, MenuItem* item);
    // Takes item out of this menu and hands it back to the caller, who then owns it; nothing when the item
    // is not one of this menu's. An item that is destroyed leaves its menu by itself.
    void Remove(MenuItem* item);
    int Count() const { return mItems.Count(); }
    MenuItem* Item(int index) const { return mItems.Item(index); }
    // The child item with that name, or nullptr.
    MenuItem* Child(const QString& name) const { return mItems.Child(name); }

    // The action menus and menu bars show for this item.
    QAction* action() const { return mAction; }
    // Turns the item into a menu, also while it holds no item (menu titles).
    void MakeMenu();
    bool IsMenu() const { return mMenu != nullptr; }

    // The command; true when it was handled. A false result leaves it to FrameworkAction.
    virtual bool Event_Action() { return false; }
    // Brings Enabled up to date; raised for every item before a menu shows or a shortcut acts.
    virtual void Event_EnableMenu() {}
    // Runs Event_EnableMenu on this item and every item below it.
    void RefreshEnabling();

    // Choosing the item, as a click or a shortcut does.
    void Choose();

    static QKeySequence ShortcutKeys(const QString& shortcut);

protected:
    // What the toolkit does with a command the item did not handle: nothing, except for the quit item.
    virtual void FrameworkAction() {}

private:
    void refreshMenusBeforeUse();

    void showText();

    QString mText;
    bool mLiteral = false;
    QChar mMnemonic;
    QString mKeyboardShortcut;
    QAction* mAction;
    std::unique_ptr<QMenu> mMenu;
    MenuItemList mItems;
};
