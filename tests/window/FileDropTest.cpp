#include "WindowTestEnvironment.h"

#include "app/AppProxy.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "help/widgets/HelpWindow.h"
#include "map/MapCanvas.h"
#include "prefs/PrefsTabWidget.h"
#include "prefs/PrefsWindow.h"
#include "table/DataViewCanvas.h"
#include "window/ChartPanel.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindow.h"
#include "window/DisplayWindowProxy.h"
#include "window/SessionSet.h"

#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace WindowTest;

namespace {

// Drags files onto the middle of a view as the window system does: the events reach the view's window,
// and Qt finds the widget that takes them.
void dropFiles(QWidget& view, const QStringList& paths) {
    QMimeData files;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    files.setUrls(urls);
    QWindow* window = view.window()->windowHandle();
    ASSERT_TRUE(window);
    const QPoint at = view.mapTo(view.window(), view.rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

// The session windows that were not open before.
std::vector<DisplayWindow*> newWindows(const std::vector<DisplayWindow*>& before) {
    std::vector<DisplayWindow*> made;
    for (DisplayWindow* window : openWindows()) {
        if (std::find(before.begin(), before.end(), window) == before.end()) {
            made.push_back(window);
        }
    }
    return made;
}

class FileDrop : public ::testing::Test {
protected:
    ~FileDrop() override {
        closeAllWindows();
        delete HelpWindow::Existing();
        HelpWindow::UseServices(std::nullopt);
    }
    ScriptedPrompter prompter;
};

} // namespace

// Files dropped on any view of a session window (table, playback bar, charts, map, zoom slider), or on the
// help or preferences window, open as a drop on the home window does: each in a session window of its own,
// once the drop has returned.
TEST_F(FileDrop, FilesDroppedOnAnyWindowOpenInSessionWindows) {
    const QString file = writeHomeFile(QStringLiteral("drops"), QStringLiteral("Dropped.grr"),
                                       resources().AdvancedReviewTutorial());
    DisplayWindow& session = openTutorial();
    session.DiscloseAddlInfo()->click();
    while (!session.GetProxy().Charts().PlannedSteps().empty()) {
        session.GetProxy().Charts().AnimationTimerAction();
    }
    HelpWindow::UseServices(HelpWindow::Services{});
    HelpWindow::Instance()->ShowAt(QStringLiteral("index"));
    PrefsWindow prefs(PrefsWindow::ProgramServices());
    prefs.show();

    const std::pair<const char*, QWidget*> views[] = {
        {"table", session.DataViewCanvas1()},
        {"playback bar", session.PositionController()},
        {"strip chart", session.StripCanvas1()},
        {"g-g plot", session.GCircleCanvas1()},
        {"map", session.GetProxy().Sessions().Pairs()[0].mMap->DrawArea()},
        {"zoom slider", session.ZoomSlider()},
        {"help topics", HelpWindow::Existing()->TopicList()->viewport()},
        {"preferences", prefs.PrefsTabPanel()},
    };
    for (const auto& [name, view] : views) {
        ASSERT_TRUE(view->isVisible()) << name;
        const std::vector<DisplayWindow*> before = openWindows();
        dropFiles(*view, {file});
        EXPECT_TRUE(newWindows(before).empty()) << name << ": opened inside the drop";
        settle();
        const std::vector<DisplayWindow*> made = newWindows(before);
        ASSERT_EQ(made.size(), 1u) << name;
        EXPECT_EQ(made[0]->GetProxy().Sessions().File(0).AbsolutePath(), file) << name;
        made[0]->close();
        settle();
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(" / ").toStdString();
}
