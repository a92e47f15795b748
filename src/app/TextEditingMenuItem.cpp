/*
 * Each edit command is mapped onto the focused widget's slot of the same name, found through Qt's
 * meta-object lookup. Any text widget exposing undo(), cut() and the like is served without
 * knowing its type.
 */
#include "app/TextEditingMenuItem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

namespace {

// The text widgets' own slot for a command; Clear has none and works as the Delete key.
const char* slotOf(TextEditingMenuItem::Command command) {
    switch (command) {
    case TextEditingMenuItem::Command::Undo:
        return "undo";
    case TextEditingMenuItem::Command::Cut:
        return "cut";
    case TextEditingMenuItem::Command::Copy:
        return "copy";
    case TextEditingMenuItem::Command::Paste:
        return "paste";
    case TextEditingMenuItem::Command::SelectAll:
        return "selectAll";
    case TextEditingMenuItem::Command::Clear:
        break;
    }
    // Clear returns cut's name so the enable check asks for a widget that can cut; the action
    // itself then sends Delete instead of calling cut.
    return "cut";
}

bool hasSlot(const QWidget* widget, const char* slot) {
    return widget && widget->metaObject()->indexOfSlot(QByteArray(slot).append("()").constData()) >= 0;
}

} // namespace

TextEditingMenuItem::TextEditingMenuItem(const QString& text, Command command)
    : MenuItem(text), mCommand(command) {}

bool TextEditingMenuItem::Event_Action() {
    QWidget* focus = QApplication::focusWidget();
    if (!hasSlot(focus, slotOf(mCommand))) {
        return false;
    }
    if (mCommand == Command::Clear) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        return true;
    }
    // invokeMethod returns false when the call fails, and that becomes the action's result.
    return QMetaObject::invokeMethod(focus, slotOf(mCommand));
}

void TextEditingMenuItem::Event_EnableMenu() {
    SetEnabled(hasSlot(QApplication::focusWidget(), slotOf(mCommand)));
}
