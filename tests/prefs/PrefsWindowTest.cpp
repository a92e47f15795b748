#include "PrefsWindowFixture.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "app/WindowMenuItem.h"
#include "core/widgets/LayoutCanvas.h"
#include "prefs/ApplicationPrefsPane.h"
#include "prefs/PrefsTabWidget.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {

using PrefsWindowTest = PrefsWindowFixture;

QStringList tabTitles(const PrefsWindow& window) {
    QStringList titles;
    for (int i = 0; i < window.PrefsTabPanel()->count(); ++i) {
        titles.append(window.PrefsTabPanel()->tabText(i));
    }
    return titles;
}

} // namespace

// The hidden ffmpeg group is collapsed out of the window; the content area grows to the tallest pane, a wider
// pane widens the window and narrower panes are stretched to the content area.
TEST_F(PrefsWindowTest, LaysItselfOutAroundThePanes) {
    struct Case {
        const char* name;
        std::vector<QSize> panes;
        QSize frame;
        QSize content;
    };
    const Case cases[] = {
        {"small panes", {{300, 150}}, {556, 330}, {484, 202}},
        {"a tall pane", {{300, 250}}, {556, 378}, {484, 250}},
        {"a wide pane, then a narrow one", {{494, 100}, {300, 100}}, {566, 330}, {494, 202}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QWidget*> made;
        makePanes = [&] {
            std::vector<std::unique_ptr<SubprefsPrefsPanel>> panes;
            for (const QSize& size : c.panes) {
                panes.push_back(std::make_unique<FakePrefsPane>(QString::number(panes.size()), size));
                made.push_back(dynamic_cast<QWidget*>(panes.back().get()));
            }
            return panes;
        };
        PrefsWindow window(services());
        EXPECT_EQ(window.Frame()->size(), c.frame);
        EXPECT_EQ(window.ContentArea()->size(), c.content);
        EXPECT_FALSE(window.ContentArea()->FFMPegBox()->isVisibleTo(&window));
        // The buttons stay at the bottom right corner, below the tab panel.
        const QRect buttons = window.ButtonLayout()->geometry();
        EXPECT_EQ(window.Frame()->width() - (buttons.x() + buttons.width()), 16);
        EXPECT_EQ(window.Frame()->height() - (buttons.y() + buttons.height()), 16);
        EXPECT_LT(window.TabPanelEnclLayout()->geometry().bottom(), window.ButtonLayout()->y());
        for (QWidget* pane : made) {
            EXPECT_EQ(pane->size(), c.content);
        }
    }
}

TEST_F(PrefsWindowTest, ShowsOneTabPerPaneInOrderAndSelectsTabsByKey) {
    auto window = openWithPanes({"GTechProRR", "NMEA", "EdelbrockQuikData"});
    EXPECT_EQ(window->windowTitle(), "Preferences");
    EXPECT_EQ(tabTitles(*window),
              (QStringList{"Application", "Tab GTechProRR", "Tab NMEA", "Tab EdelbrockQuikData"}));
    window->SelectPanel("NMEA");
    EXPECT_EQ(window->PrefsTabPanel()->currentIndex(), 2);
    window->SelectPanel("Unknown");
    EXPECT_EQ(window->PrefsTabPanel()->currentIndex(), 2);
    window->SelectPanel("Application");
    EXPECT_EQ(window->PrefsTabPanel()->currentIndex(), 0);
}

// Loading creates every section (a pane shows its defaults for an empty one); the edits that loading reports
// do not count, and Revert reloads every tab without a broadcast.
TEST_F(PrefsWindowTest, TracksEditsAndRevertsToTheStoredSections) {
    store.GetPrefsFor("A", true)->SetValue("value", "stored");
    store.GetPrefsFor("Application", true)->SetValue("DefaultShape", "Trapezoid");
    auto window = openWithPanes({"A", "B"});
    for (const char* key : {"Application", "A", "B"}) {
        EXPECT_TRUE(store.prefs()->HasKey(key)) << key;
    }
    EXPECT_EQ(pane(0).value, "stored");
    EXPECT_FALSE(edited(*window));

    RecordingPrefsHandler handler;
    store.PrefsChangeHandlerAdd(&handler);
    pane(0).edit("typed");
    EXPECT_TRUE(edited(*window));
    window->ContentArea()->RectShapeButton()->click();
    window->RevertButton()->click();
    EXPECT_FALSE(edited(*window));
    EXPECT_EQ(pane(0).value, "stored");
    EXPECT_TRUE(window->ContentArea()->TrapezoidShapeButton()->isChecked());
    EXPECT_TRUE(handler.senders.empty());
    store.PrefsChangeHandlerRemove(&handler);
}

// Every edited pane is validated before anything is stored; the device sections are stored in tab order,
// the application section after them, and the broadcast comes last, once.
TEST_F(PrefsWindowTest, SavesAllOrNothingInTabOrderThenBroadcasts) {
    auto window = openWithPanes({"A", "B", "C"});
    const DictionaryPtr applicationBefore = store.GetPrefsFor("Application", true);
    RecordingPrefsHandler handler;
    handler.check = [&] {
        EXPECT_EQ(stored("A"), "a2");
        EXPECT_EQ(stored("B"), "b2");
        EXPECT_NE(store.GetPrefsFor("Application", true), applicationBefore);
    };
    store.PrefsChangeHandlerAdd(&handler);
    pane(0).saved = [&](const QString& key) {
        saves.append(key);
        EXPECT_EQ(store.GetPrefsFor("Application", true), applicationBefore) << "application stored first";
    };

    prompter.answerAsk(PromptChoice::Action);
    prompter.answerAsk(PromptChoice::Action);
    pane(0).edit("bad a");
    pane(1).edit("bad b");
    window->ContentArea()->RectShapeButton()->click();
    clickSave(*window);
    // The first invalid pane in tab order is reported, on its tab; nothing is stored and the edits stay.
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].message,
              "There are problems with entered values in this panel. Please fix them.");
    EXPECT_EQ(prompter.questions()[0].explanation, "A holds bad a");
    EXPECT_EQ(prompter.questions()[0].icon, PromptIcon::Caution);
    EXPECT_EQ(window->PrefsTabPanel()->currentIndex(), 1);
    EXPECT_TRUE(edited(*window));
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_EQ(stored("A"), "");
    EXPECT_FALSE(store.GetPrefsFor("Application", true)->HasKey("DefaultShape"));

    pane(0).edit("a2");
    clickSave(*window);
    ASSERT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.questions()[1].explanation, "B holds bad b");
    EXPECT_EQ(window->PrefsTabPanel()->currentIndex(), 2);
    EXPECT_TRUE(saves.isEmpty());

    pane(1).edit("b2");
    clickSave(*window);
    EXPECT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(saves, (QStringList{"A", "B"})); // C was not edited, so it is neither validated nor stored
    EXPECT_EQ(store.GetPrefsFor("Application", true)->Value("DefaultShape").toString(), "Rectangle");
    EXPECT_EQ(handler.senders, std::vector<QObject*>{window.get()});
    EXPECT_FALSE(edited(*window));
    store.PrefsChangeHandlerRemove(&handler);
}

// A pane's result replaces its whole section; an application-only edit stores the application section
// alone.
TEST_F(PrefsWindowTest, StoresOnlyTheEditedSectionsEachReplacedWhole) {
    const DictionaryPtr a = store.GetPrefsFor("A", true);
    a->SetValue("value", "old");
    a->SetValue("other", 1);
    auto window = openWithPanes({"A"});
    window->ContentArea()->RectShapeButton()->click();
    clickSave(*window);
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_EQ(store.GetPrefsFor("A", true), a);

    pane(0).edit("new");
    clickSave(*window);
    EXPECT_EQ(store.GetPrefsFor("A", true)->Keys(), QStringList{"value"});
    EXPECT_EQ(stored("A"), "new");
}

// Closing with unsaved edits asks whether to save them; so does quitting, through the same close.
TEST_F(PrefsWindowTest, AsksBeforeClosingWithUnsavedEdits) {
    struct Case {
        const char* name;
        QString edit;
        std::optional<PromptChoice> answer;
        bool closes;
        QString stored;
    };
    const Case cases[] = {
        {"no edits", {}, std::nullopt, true, ""},
        {"edits, No", "typed", PromptChoice::Alternate, true, ""},
        {"edits, Cancel", "typed", PromptChoice::Cancel, false, ""},
        {"edits, Yes", "typed", PromptChoice::Action, true, "typed"},
        {"invalid edits, Yes", "bad", PromptChoice::Action, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetPrefsFor("B", Value());
        ScriptedPrompter answers;
        if (c.answer) {
            answers.answerAsk(*c.answer);
        }
        if (c.edit == "bad") {
            answers.answerAsk(PromptChoice::Action); // the validation message
        }
        auto window = openWithPanes({"A", "B"});
        EXPECT_TRUE(window->property(App::kAsksBeforeQuit).toBool());
        window->show();
        if (!c.edit.isEmpty()) {
            pane(1).edit(c.edit);
        }
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(stored("B"), c.stored);
        if (c.answer) {
            const PromptQuestion& question = answers.questions().at(0);
            EXPECT_EQ(question.title, "Save Preferences");
            EXPECT_EQ(question.message, "The current preferences are not saved, do you want to save them?");
            EXPECT_EQ(question.icon, PromptIcon::Question);
            EXPECT_EQ(QStringList({question.actionButton, question.alternateButton, question.cancelButton}),
                      (QStringList{"Yes", "No", "Cancel"}));
        }
        if (c.edit == "bad") {
            // The validation message follows the question; the window keeps the edits on the pane's tab.
            EXPECT_EQ(answers.questions().size(), 2u);
            EXPECT_EQ(window->PrefsTabPanel()->currentIndex(), 2);
            EXPECT_EQ(pane(1).value, "bad");
        }
        if (!c.closes) {
            EXPECT_TRUE(edited(*window));
        }
    }
}

// Each window has its own panes and flags; a save in one neither reloads nor clears the other.
TEST_F(PrefsWindowTest, SeveralWindowsKeepTheirOwnEdits) {
    auto first = openWithPanes({"A"});
    FakePrefsPane& firstPane = pane(0);
    auto second = openWithPanes({"A"});
    firstPane.edit("from first");
    pane(0).edit("from second");
    clickSave(*second);
    EXPECT_EQ(stored("A"), "from second");
    EXPECT_TRUE(edited(*first));
    EXPECT_EQ(firstPane.value, "from first");
    EXPECT_FALSE(edited(*second));
}

// Opening the window and choosing a tab with help ask for first-time help; the Help menu shows the tab's
// topic.
TEST_F(PrefsWindowTest, ShowsEachTabsHelpOnceAndServesTheSharedMenusWhileActive) {
    MainMenuBar bar;
    Menus menus;
    menus.Init(bar, std::nullopt);
    makePanes = [] {
        std::vector<std::unique_ptr<SubprefsPrefsPanel>> panes;
        auto withHelp = std::make_unique<FakePrefsPane>("A");
        withHelp->help = "a_prefs";
        auto withoutHelp = std::make_unique<FakePrefsPane>("B");
        withoutHelp->help = "b_prefs";
        withoutHelp->hasHelp = false;
        panes.push_back(std::move(withHelp));
        panes.push_back(std::move(withoutHelp));
        return panes;
    };
    PrefsWindow::Services withMenus = services();
    withMenus.menus = &menus;
    withMenus.menuBar = &bar;
    auto window = std::make_unique<PrefsWindow>(withMenus);
    window->show();
    window->PrefsTabPanel()->setCurrentIndex(1);
    window->PrefsTabPanel()->setCurrentIndex(2);
    window->PrefsTabPanel()->setCurrentIndex(1);
    window->PrefsTabPanel()->setCurrentIndex(0);
    // Whether a topic was shown before is the help window's to know: it records a topic once shown.
    EXPECT_EQ(firstHelpAsked, (QStringList{"app_prefs_nmea", "a_prefs", "a_prefs", "app_prefs_nmea"}));
    EXPECT_TRUE(helpShown.isEmpty());
    EXPECT_FALSE(store.GetPrefsFor("FirstHelp", false));

    ASSERT_EQ(menus.mWindowsMenu->Count(), 1);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window.get(), &activate);
    helpShown.clear();
    for (int tab : {0, 1, 2}) {
        window->PrefsTabPanel()->setCurrentIndex(tab);
        EXPECT_TRUE(menus.mHelpVelmoraHelp->Event_Action());
    }
    EXPECT_EQ(helpShown, (QStringList{"", "a_prefs"}));
    // Close Window closes the preferences window like its close box.
    EXPECT_TRUE(menus.mFileCloseItem->Event_Action());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(menus.mWindowsMenu->Count(), 0);
    // Once closed, the window serves the shared items no longer.
    helpShown.clear();
    menus.mHelpVelmoraHelp->Event_Action();
    EXPECT_TRUE(helpShown.isEmpty());
}

// The window hears its own broadcasts and ignores them; it leaves the list when it goes.
TEST_F(PrefsWindowTest, BroadcastReachesRegisteredHandlersAfterTheSave) {
    RecordingPrefsHandler sessionWindow;
    store.PrefsChangeHandlerAdd(&sessionWindow);
    const PrefsChangeHandler* closedWindow = nullptr; // compared, never called
    {
        auto window = openWithPanes({"A"});
        closedWindow = window.get();
        EXPECT_TRUE(store.PrefsChangeHandlerRegistered(closedWindow));
        pane(0).edit("new");
        sessionWindow.check = [&] { EXPECT_EQ(stored("A"), "new"); };
        clickSave(*window);
        EXPECT_EQ(sessionWindow.senders, std::vector<QObject*>{window.get()});
    }
    EXPECT_FALSE(store.PrefsChangeHandlerRegistered(closedWindow));
    store.PrefsChangeHandlerNotify(nullptr); // the closed window is no longer called
    EXPECT_EQ(sessionWindow.senders.size(), 2u);
    store.PrefsChangeHandlerRemove(&sessionWindow);
}
