#include "WindowTestEnvironment.h"

#include "app/AppProxy.h"
#include "app/PrefsStore.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/StripCanvas.h"
#include "data/PrefsChangeHandler.h"
#include "map/MapCanvas.h"
#include "prefs/ApplicationPrefsPane.h"
#include "prefs/PrefsWindow.h"
#include "table/DataViewCanvas.h"
#include "window/ChartPanel.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionSet.h"

#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace WindowTest;

namespace {

// Counts the paint events each watched view receives, on itself or on the widgets it is made of.
class PaintCounter : public QObject {
public:
    void watch(QWidget* view) {
        mCounts[view] = 0;
        mViewOf[view] = view;
        view->installEventFilter(this);
        for (QWidget* part : view->findChildren<QWidget*>()) {
            mViewOf[part] = view;
            part->installEventFilter(this);
        }
    }
    int count(QWidget* view) const { return mCounts.at(view); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++mCounts[mViewOf.at(watched)];
        }
        return false;
    }

private:
    std::map<QObject*, int> mCounts;
    std::map<QObject*, QObject*> mViewOf;
};

// Registered after the session window, so it runs straight after the window's part of the broadcast.
class AfterWindowHandler : public PrefsChangeHandler {
public:
    explicit AfterWindowHandler(std::function<void()> check) : mCheck(std::move(check)) {
        appProxy().PrefsChangeHandlerAdd(this);
    }
    ~AfterWindowHandler() override { appProxy().PrefsChangeHandlerRemove(this); }
    void PrefsStateChanged(QObject*) override {
        ++calls;
        mCheck();
    }
    int calls = 0;

private:
    std::function<void()> mCheck;
};

// Paints what the window has marked for repainting, now: the platform would do it at its next frame.
void paintPending(QWidget& window) {
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

} // namespace

TEST(PrefsBroadcast, ASavedShapeRedrawsTheOpenSessionWindowAtOnce) {
    ScriptedPrompter prompter;
    // The save replaces the section whole; the old one goes back for the suite's other tests.
    PrefsStore& store = appProxy().Prefs();
    const DictionaryPtr before = store.GetPrefsFor(QStringLiteral("Application"), true);
    DisplayWindow& window = openTutorial();
    window.DiscloseAddlInfo()->click(); // the panel with the strip chart and the g-g plot
    while (!window.GetProxy().Charts().PlannedSteps().empty()) {
        window.GetProxy().Charts().AnimationTimerAction();
    }
    MapCanvas& map = *window.GetProxy().Sessions().Pairs()[0].mMap;
    PrefsWindow prefs(PrefsWindow::ProgramServices());
    prefs.show();
    ApplicationPrefsPane& pane = *prefs.ContentArea();
    ASSERT_TRUE(pane.TrapezoidShapeButton()->isChecked());
    pane.RectShapeButton()->click();
    settle();
    paintPending(window);
    ASSERT_TRUE(map.MapPicture().has_value()) << "the map was never drawn";
    const QImage trapezoids = *map.MapPicture();

    // The window must drop the map's picture during the broadcast, not at some later paint.
    AfterWindowHandler after([&map] { EXPECT_FALSE(map.MapPicture().has_value()); });
    PaintCounter paints;
    const std::vector<QWidget*> views = {window.DataViewCanvas1(), window.GCircleCanvas1(),
                                         window.StripCanvas1(), map.DrawArea()};
    for (QWidget* view : views) {
        paints.watch(view);
    }
    prefs.SaveButton()->click();
    settle();
    paintPending(window);

    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(store.GetPrefsFor(QStringLiteral("Application"), true)->Value("DefaultShape").toString(),
              QStringLiteral("Rectangle"));
    for (QWidget* view : views) {
        EXPECT_GT(paints.count(view), 0) << view->metaObject()->className() << " was not redrawn";
    }
    // Drawn again by itself, with rectangles in place of the trapezoids.
    ASSERT_TRUE(map.MapPicture().has_value());
    EXPECT_TRUE(*map.MapPicture() != trapezoids);
    EXPECT_TRUE(prompter.messages().isEmpty());
    closeAllWindows();
    store.SetPrefsFor(QStringLiteral("Application"), before);
}
