#include "app/App.h"

#include "TestApp.h"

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

TEST(Quit, AsksWindowsWithUnsavedWorkFirstAndStopsWhenOneStaysOpen) {
    App& app = testApp();
    QWidget other; // a window without the property is not asked
    other.show();
    WindowWithEdits edited;
    edited.show();
    app.Quit();
    EXPECT_EQ(edited.asked, 1);
    EXPECT_FALSE(app.QuitRequested());
    EXPECT_TRUE(other.isVisible());

    edited.stayOpen = false;
    app.Quit();
    EXPECT_EQ(edited.asked, 2);
    EXPECT_TRUE(app.QuitRequested());
}
