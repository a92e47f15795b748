/*
 * Sound runs the handler kept in one function-local static, or the platform beep while that
 * handler is empty, and SetHandler swaps it, returning the old one.
 */
#include "prefs/SystemAlert.h"

#include <QApplication>

namespace {

std::function<void()>& handler() {
    static std::function<void()> installed;
    return installed;
}

} // namespace

void SystemAlert::Sound() {
    if (handler()) {
        handler()();
    } else {
        QApplication::beep();
    }
}

std::function<void()> SystemAlert::SetHandler(std::function<void()> replacement) {
    return std::exchange(handler(), std::move(replacement));
}
