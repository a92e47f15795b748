/*
 * Wraps QLineEdit so that its owner can filter keys and hear about focus loss. Each key is mapped
 * to a single character and offered to keyDown; an unclaimed key gets QLineEdit's usual handling.
 */
#include "prefs/NumberField.h"

#include "platform/QtBoundary.h"
#include "prefs/NumberFieldKeyFilter.h"

#include <QKeyEvent>
#include <QTimer>

NumberField::NumberField(QWidget* parent) : QLineEdit(parent) {}

char16_t NumberField::TypedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return NumberFieldKeyFilter::kBackspace;
    case Qt::Key_Delete:
        return NumberFieldKeyFilter::kForwardDelete;
    default:
        break;
    }
    const QString text = event.text();
    // A key that types no text maps to the null character.
    return text.isEmpty() ? u'\0' : text.at(0).unicode();
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    bool consumed = false;
    // Without a keyDown handler, no key is consumed.
    QtBoundary::Run([&] { consumed = keyDown && keyDown(TypedCharacter(*event)); });
    if (consumed) {
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void NumberField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click that gives the focus places the caret after this event; select once it has.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (lostFocus) {
        QtBoundary::Run(lostFocus);
    }
}
