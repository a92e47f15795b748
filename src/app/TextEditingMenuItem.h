#pragma once

#include "app/MenuItem.h"

// An Edit menu item that works on the text field with the keyboard focus (undo, cut, copy, paste, clear,
// select all), enabled while that widget can do it.
class TextEditingMenuItem final : public MenuItem {
    Q_OBJECT
public:
    enum class Command { Undo, Cut, Copy, Paste, Clear, SelectAll };

    TextEditingMenuItem(const QString& text, Command command);

    bool Event_Action() override;
    void Event_EnableMenu() override;

private:
    Command mCommand;
};
