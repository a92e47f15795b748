#pragma once

#include "app/App.h"

#include <functional>

// What runs before the event loop, in its fixed order: the plug-in methods are bound, the file types are
// created, the application object creates its controller (and with it the run-time menus), the shared menu
// bar becomes the application's, the application object is registered, and the named menu handlers are
// registered.
class Startup {
public:
    struct Steps {
        // Binds the methods of the proxy plug-in library.
        std::function<void()> bindPluginMethods = [] {};
        // Creates the file types of the session readers, in the order the readers register them.
        std::function<void()> initFileTypes = [] {};
        App::ControllerFactory createController;
    };

    static void Run(App& app, const Steps& steps);
};
