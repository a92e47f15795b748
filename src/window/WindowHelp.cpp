/*
 * Keeps the two installed help commands in function-local statics. DoFirstHelp and ShowAt pass the
 * topic on only after Install has set a non-empty function.
 */
#include "window/WindowHelp.h"

namespace {

WindowHelp::Show& firstHelp() {
    static WindowHelp::Show installed;
    return installed;
}

WindowHelp::Show& showAt() {
    static WindowHelp::Show installed;
    return installed;
}

} // namespace

void WindowHelp::DoFirstHelp(const QString& topic) {
    if (firstHelp()) {
        firstHelp()(topic);
    }
}

void WindowHelp::ShowAt(const QString& topic) {
    if (showAt()) {
        showAt()(topic);
    }
}

void WindowHelp::Install(Show doFirstHelp, Show show) {
    firstHelp() = std::move(doFirstHelp);
    showAt() = std::move(show);
}
