/*
 * Calls the injected start-up steps and the application's set-up methods once each, strictly in
 * this sequence.
 */
#include "app/Startup.h"

#include "app/MainMenuBar.h"

void Startup::Run(App& app, const Steps& steps) {
    steps.bindPluginMethods();
    steps.initFileTypes();
    app.Constructor(steps.createController);
    app.SetMenuBar(&app.SharedMenuBar());
    app.Register();
    app.ApplicationAddMenuHandlers();
}
