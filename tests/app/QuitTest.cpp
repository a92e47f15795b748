#include "app/App.h"

#include "TestApp.h"
#include "support/FreshProcessCheck.h"

#include <QCloseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with unsaved work whose user answers the close question as told.
class WindowWithEdits : public QWidget {
public:
    WindowWithEdits() { setProperty(App::kAsksBeforeQuit, true); }
    bool stayOpen = true;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        event->setAccepted(!stayOpen);
    }
};

} // namespace

// Quitting the suite's one application cannot be undone: it stays closed, and Qt ends every event loop that
// starts afterwards at once. So the quitting is done in a process of its own.
TEST(Quit, AsksWindowsWithUnsavedWorkFirstAndStopsWhenOneStaysOpen) {
    const std::optional<int> answer = RunInFreshProcess(QStringLiteral("quit"), [] {
        App& app = testApp();
        QWidget other; // a window without the property is not asked
        other.show();
        WindowWithEdits edited;
        edited.show();
        app.Quit();
        if (edited.asked != 1 || app.QuitRequested() || !other.isVisible()) {
            return 1;
        }
        edited.stayOpen = false;
        app.Quit();
        return edited.asked == 2 && app.QuitRequested() ? 0 : 2;
    });
    if (answer) {
        EXPECT_EQ(*answer, 0) << "1: quitting went on past a window that stayed open, "
                                 "2: quitting did not end once that window closed";
    }
}
