#pragma once

#include <QByteArray>
#include <QString>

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
// The session windows open now, newest last, and the newest (an exception when none is open).
std::vector<DisplayWindow*> openWindows();
DisplayWindow& lastWindow();
// A session window on the first tutorial session, or on both comparison sessions, shown.
DisplayWindow& openTutorial(bool comparison = false);
// Closes every session window, shown or not, and lets the event loop delete them.
void closeAllWindows();
// Writes bytes to a file in a folder of the temporary home and answers its path.
QString writeHomeFile(const QString& folder, const QString& name, const QByteArray& bytes);
// Runs the event loop until nothing is pending.
void settle();

} // namespace WindowTest
