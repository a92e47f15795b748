#include "app/MenuItem.h"

#include "app/MainMenuBar.h"
#include "platform/QtBoundary.h"
#include "platform/RuntimeException.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

MenuItem::MenuItem(const QString& text) : mAction(new QAction(this)) {
    connect(mAction, &QAction::triggered, this, QtBoundary::Slot([this] { Choose(); }));
    SetText(text);
}

// The menu goes first, while the actions it shows still exist; child items go with QObject. An item deleted
// on its own leaves its parent's list; while the parent itself is being destroyed it is no MenuItem any more.
MenuItem::~MenuItem() {
    mMenu.reset();
    if (auto* owner = qobject_cast<MenuItem*>(parent())) {
        owner->mItems.Remove(this);
    }
}

void MenuItem::SetText(const QString& text) {
    mText = text;
    mLiteral = false;
    showText();
}

void MenuItem::SetLiteralText(const QString& text) {
    mText = text;
    mLiteral = true;
    showText();
}

void MenuItem::SetMnemonic(QChar letter) {
    mMnemonic = letter;
    showText();
}

QString MenuItem::ShownText() const {
    if (mLiteral) {
        return QString(mText).replace(QLatin1Char('&'), QLatin1String("&&"));
    }
    QString shown = mText;
    const qsizetype at = shown.indexOf(mMnemonic, 0, Qt::CaseInsensitive);
    if (!mMnemonic.isNull() && !shown.contains(QLatin1Char('&')) && at >= 0) {
        shown.insert(at, QLatin1Char('&'));
    }
    return shown;
}

void MenuItem::showText() {
    // A separator shows no text: Qt would draw it as a section title.
    const bool separator = !mLiteral && mText == QStringLiteral("-");
    mAction->setSeparator(separator);
    mAction->setText(separator ? QString() : ShownText());
    if (mMenu) {
        mMenu->setTitle(ShownText());
    }
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut) {
    mKeyboardShortcut = shortcut;
    mAction->setShortcut(ShortcutKeys(shortcut));
}

bool MenuItem::Enabled() const {
    return mAction->isEnabled();
}

void MenuItem::SetEnabled(bool enabled) {
    mAction->setEnabled(enabled);
}

void MenuItem::Append(MenuItem* item) {
    Insert(Count(), item);
}

void MenuItem::Insert(int index, MenuItem* item) {
    MakeMenu();
    QAction* before = mItems.Insert(index, item);
    item->setParent(this);
    mMenu->insertAction(before, item->action());
}

void MenuItem::Remove(MenuItem* item) {
    if (!mItems.Remove(item)) {
        return;
    }
    if (mMenu) {
        mMenu->removeAction(item->action());
    }
    item->setParent(nullptr);
}

// Qt finds the shortcuts of a menu's actions through the menu's own action, so a submenu must be shown
// through QMenu::menuAction(); the item's plain action is replaced by it wherever it is already shown.
void MenuItem::MakeMenu() {
    if (mMenu) {
        return;
    }
    mMenu = std::make_unique<QMenu>(ShownText());
    connect(mMenu.get(), &QMenu::aboutToShow, this, QtBoundary::Slot([this] { refreshMenusBeforeUse(); }));
    QAction* menuAction = mMenu->menuAction();
    menuAction->setEnabled(mAction->isEnabled());
    menuAction->setShortcut(mAction->shortcut());
    const auto shownIn = mAction->associatedObjects();
    for (QObject* object : shownIn) {
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            widget->insertAction(mAction, menuAction);
            widget->removeAction(mAction);
        }
    }
    delete mAction;
    mAction = menuAction;
}

void MenuItem::RefreshEnabling() {
    Event_EnableMenu();
    for (MenuItem* item : mItems) {
        item->RefreshEnabling();
    }
}

void MenuItem::Choose() {
    refreshMenusBeforeUse();
    if (!Enabled()) {
        return;
    }
    if (!Event_Action()) {
        FrameworkAction();
    }
}

void MenuItem::refreshMenusBeforeUse() {
    for (QObject* object = this; object; object = object->parent()) {
        if (auto* bar = qobject_cast<MainMenuBar*>(object)) {
            bar->RefreshEnabling();
            return;
        }
    }
    RefreshEnabling();
}

QKeySequence MenuItem::ShortcutKeys(const QString& shortcut) {
    QString key = shortcut;
    Qt::KeyboardModifiers modifiers;
    const struct {
        QLatin1String word;
        Qt::KeyboardModifier modifier;
    } words[] = {{QLatin1String("Cmd"), Qt::ControlModifier}, {QLatin1String("Opt"), Qt::AltModifier}};
    for (const auto& w : words) {
        if (key.contains(w.word)) {
            modifiers |= w.modifier;
            key.remove(w.word);
        }
    }
    key.remove(QRegularExpression(QStringLiteral("[-+]")));
    const QKeySequence keyOnly(key);
    if (keyOnly.isEmpty()) {
        return {};
    }
    return QKeySequence(QKeyCombination(modifiers, keyOnly[0].key()));
}
