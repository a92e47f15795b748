#include "HelpTestSupport.h"
#include "app/BundleResources.h"
#include "help/widgets/AboutWindow.h"
#include "help/widgets/HelpWindow.h"
#include "help/widgets/SplashScreen.h"
#include "support/ModalFrame.h"
#include "support/ScopedPrefs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A countdown the test runs by hand: it records what was asked and fires when told.
struct ManualCountdown {
    QList<int> requested;
    std::function<void()> pending;

    SplashScreen::StartTimer timer() {
        return [this](int ms, std::function<void()> fire) {
            requested << ms;
            pending = std::move(fire);
        };
    }
    void fire() { std::exchange(pending, {})(); }
};

// Whether the user sees `upper` in front of `lower`, as a window manager stacks two shown windows: a window
// kept on top lies above one that is not, and of two alike the active one lies above.
bool liesAbove(const QWidget& upper, const QWidget& lower) {
    const auto keptOnTop = [](const QWidget& window) {
        return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    return keptOnTop(upper) == keptOnTop(lower) ? upper.isActiveWindow() : keptOnTop(upper);
}

BundleResources& programPictures() {
    static BundleResources resources(FolderItem(QStringLiteral(VELMORA_SOURCE_DIR "/resources/files")));
    return resources;
}

class InfoWindowsTest : public ::testing::Test {
protected:
    InfoWindowsTest() {
        ensureGuiApp();
        HelpWindow::UseServices(welcomeHelp());
    }
    ~InfoWindowsTest() override {
        delete HelpWindow::Existing();
        HelpWindow::UseServices(std::nullopt);
    }

    ScopedPrefs prefs;
};

void expectPanel(const InfoPanel& panel, const QWidget& window, const BuildInfo& info, int versionTop) {
    EXPECT_EQ(panel.Label1->text(), "Velmora");
    EXPECT_EQ(panel.Label2->text(), "All rights reserved worldwide");
    EXPECT_EQ(panel.Label3->text(), InfoPanel::CopyrightNotice());
    EXPECT_EQ(panel.Label1->geometry(), QRect(20, 154, 395, 20));
    EXPECT_EQ(panel.Label3->geometry().top(), 174);
    EXPECT_EQ(panel.Label2->geometry().top(), 194);
    EXPECT_EQ(panel.IconCanvas->geometry(), QRect(153, 14, 128, 128));
    EXPECT_TRUE(panel.IconCanvas->Backdrop());
    EXPECT_EQ(panel.Canvas1->isVisibleTo(&window), info.preliminary);
    EXPECT_EQ(panel.VersionText->text(), info.version);
    EXPECT_TRUE(panel.VersionText->alignment() & Qt::AlignRight);
    EXPECT_EQ(panel.VersionText->geometry().top(), versionTop);
    EXPECT_EQ(panel.VersionText->geometry().right(), 428);
}

} // namespace

TEST_F(InfoWindowsTest, SplashClosesAfterFourSecondsThenFirstHelpThenTheCheck) {
    ManualCountdown countdown;
    QStringList steps;
    const BuildInfo info{false, QStringLiteral("2.1.3")};
    QPointer<SplashScreen> splash = SplashScreen::Show(
        [&] {
            const HelpWindow* help = HelpWindow::Existing();
            steps << (help && help->isVisible() ? "closed after help" : "closed without help");
        },
        info, programPictures(), countdown.timer());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowTitle(), "About Velmora");
    EXPECT_EQ(splash->size(), QSize(435, 266));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    expectPanel(splash->Panel(), *splash, info, 248);
    EXPECT_EQ(countdown.requested, QList<int>{4000});
    EXPECT_TRUE(steps.isEmpty());

    countdown.fire();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(steps, QStringList{"closed after help"});
    EXPECT_TRUE(prefs.section("FirstHelp")->HasKey(QStringLiteral("index")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash);

    // A later run: "index" was shown before, so only the check follows.
    delete HelpWindow::Existing();
    SplashScreen::Show([&] { steps << "closed"; }, info, programPictures(), countdown.timer());
    countdown.fire();
    EXPECT_EQ(steps, (QStringList{"closed after help", "closed"}));
    EXPECT_FALSE(HelpWindow::Existing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A document opened with the program shows its first-time help while the splash is up: the welcome that
// follows the splash must not take its place, and is kept for a later start.
TEST_F(InfoWindowsTest, FirstTimeHelpShownDuringTheSplashIsNotReplacedByTheWelcome) {
    HelpWindow::UseServices(welcomeHelp("window", "The Session Window", "Rows"));
    ManualCountdown countdown;
    SplashScreen::Show([] {}, BuildInfo{false, "2.1"}, programPictures(), countdown.timer());
    HelpWindow::DoFirstHelp(QStringLiteral("window"));

    countdown.fire();
    const QTreeWidgetItem* shown = HelpWindow::Existing()->TopicList()->currentItem();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(0), "The Session Window");
    EXPECT_FALSE(prefs.section("FirstHelp")->HasKey(QStringLiteral("index")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A start-up question (saved error reports) opens while the splash shows: it takes the keyboard and lies
// above the splash, and the first-time help and the check wait until no modal window is up, so the help
// never covers the question.
TEST_F(InfoWindowsTest, AStartUpQuestionLiesAboveTheSplashAndTheHelpWaitsForIt) {
    ManualCountdown countdown;
    QStringList steps;
    QPointer<SplashScreen> splash = SplashScreen::Show([&] { steps << "closed"; }, BuildInfo{false, "2.1"},
                                                       programPictures(), countdown.timer());
    auto question = std::make_unique<QDialog>();
    question->setWindowModality(Qt::ApplicationModal);
    question->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(question.get()));
    EXPECT_TRUE(liesAbove(*question, *splash));

    countdown.fire();
    EXPECT_FALSE(splash->isVisible());
    for (int wait = 0; wait < 2; ++wait) {
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), question.get());
        EXPECT_FALSE(HelpWindow::Existing());
        EXPECT_TRUE(steps.isEmpty());
        ASSERT_TRUE(countdown.pending);
        countdown.fire();
    }
    question.reset();
    while (countdown.pending) {
        countdown.fire();
    }
    ASSERT_TRUE(HelpWindow::Existing());
    EXPECT_TRUE(HelpWindow::Existing()->isVisible());
    EXPECT_EQ(steps, QStringList{"closed"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash);
}

TEST_F(InfoWindowsTest, ThePreReleaseBadgeShowsOnlyInPreReleaseBuilds) {
    for (const BuildInfo& info :
         {BuildInfo{false, QStringLiteral("1.0")}, BuildInfo{true, QStringLiteral("1.0d4")}}) {
        ManualCountdown countdown;
        SplashScreen splash({}, info, programPictures(), countdown.timer());
        splash.show();
        expectPanel(splash.Panel(), splash, info, 248);
        AboutWindow about(info, programPictures());
        expectPanel(about.Panel(), about, info, 290);
    }
}

TEST_F(InfoWindowsTest, MissingPicturesLeaveEmptyCanvases) {
    QTemporaryDir empty;
    BundleResources none{FolderItem(empty.path())};
    ManualCountdown countdown;
    SplashScreen splash({}, BuildInfo{true, "1.0"}, none, countdown.timer());
    splash.show();
    EXPECT_FALSE(splash.Panel().IconCanvas->Backdrop());
    EXPECT_FALSE(splash.Panel().Canvas1->Backdrop());
    EXPECT_FALSE(splash.grab().isNull()); // paints without them
}

TEST_F(InfoWindowsTest, AboutIsAModalBoxThatReturnDismisses) {
    AboutWindow about(BuildInfo{false, "3.2"}, programPictures());
    EXPECT_EQ(about.windowTitle(), "About Velmora");
    EXPECT_EQ(about.size(), QSize(435, 308));
    EXPECT_TRUE(about.isModal());
    ExpectModalFrame(about, false);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(about.OKButton()->text(), "OK");
    EXPECT_TRUE(about.OKButton()->isDefault());
    about.show();
    QSignalSpy accepted(&about, &QDialog::accepted);
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(about.isVisible());

    // Each About command makes a window of its own, built from scratch.
    AboutWindow again(BuildInfo{true, "3.3b1"}, programPictures());
    again.show();
    QTest::mouseClick(again.OKButton(), Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Accepted);
}
