#pragma once

#include <QLineEdit>

#include <functional>

class QKeyEvent;

// A text field whose owner filters the typed keys and hears of focus changes. keyDown answers true when it
// consumed the key; the field handles the others as usual. Gaining the focus selects the whole text.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);

    // The typed character as the filters see it: the backspace and forward-delete characters for those
    // keys, a control character for keys that type no text (arrows, function keys), else the text's first
    // character.
    static char16_t TypedCharacter(const QKeyEvent& event);

    std::function<bool(char16_t key)> keyDown;
    std::function<void()> lostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
