/*
 * Sets the quit role on the item's action; when no handler takes the command, it calls App::Quit,
 * but only if an App is running.
 */
#include "app/DynQuitMenuItem.h"

#include "app/App.h"

DynQuitMenuItem::DynQuitMenuItem(const QString& text) : DynMenuItem(text) {
    action()->setMenuRole(QAction::QuitRole);
}

void DynQuitMenuItem::FrameworkAction() {
    if (auto* app = qobject_cast<App*>(QCoreApplication::instance())) {
        app->Quit();
    }
}
