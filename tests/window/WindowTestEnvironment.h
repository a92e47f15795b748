#pragma once

#include <memory>
#include <vector>

class AppProxy;
class BundleResources;
class DisplayWindow;

// The suite's application, controller and temporary home, made once before the first test: the session
// window reaches the controller, the shared menus and the per-file settings through the application.
namespace WindowTest {

AppProxy& appProxy();
BundleResources& resources();
// The session windows open now, newest last.
std::vector<DisplayWindow*> openWindows();
// Closes every session window and lets the event loop delete them.
void closeAllWindows();
// Runs the event loop until nothing is pending.
void settle();

} // namespace WindowTest
