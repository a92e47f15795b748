#include "help/widgets/HelpWindow.h"
#include "HelpTestSupport.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "help/widgets/TopicDocument.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QString kRtfTopic =
    QStringLiteral("{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}{\\b\\fs36 Welcome}\\par "
                   "Open a {\\i session} {\\cf1 file}.}");

// "Session" in bold 16 points, then " window" in plain 12 points, blue.
QString styledRunsTopic() {
    QByteArray record("\x0e\0\0\0Session window", 18);
    record += QByteArray("\1\0\0\0\0\0\x10\0\x07\0Verdana\x07\0", 19);
    record += QByteArray("\0\0\0\0\0\xff\x0c\0\0\0\x07\0", 12);
    return QStringLiteral("ZQstH001") + QString::fromLatin1(record.toBase64());
}

QByteArray testArchive(const QString& version = QStringLiteral("2")) {
    return archiveXml(QStringLiteral("version=\"%1\" count=\"6\"").arg(version),
                      topicXml(0, "index", "Welcome", kRtfTopic) +
                          topicXml(1, "session_window", "Session", styledRunsTopic()) +
                          topicXml(2, "hidden_key", "Hidden", "{\\rtf1 hidden}") +
                          QStringLiteral("<topic index=\"3\"><title>Keyless</title></topic>") +
                          topicXml(4, "setting_time", "Times A", "{\\rtf1 A}") +
                          topicXml(5, "Setting_Time", "Times B", "{\\rtf1 B}"));
}

struct Fragment {
    QString text;
    bool bold;
    bool italic;
    QColor color;
    double points;
};

std::vector<Fragment> fragments(const QTextDocument& document) {
    std::vector<Fragment> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            result.push_back({fragment.text(), format.fontWeight() == QFont::Bold, format.fontItalic(),
                              format.foreground().color(), format.fontPointSize()});
        }
    }
    return result;
}

// Counts how often a window is brought to the front.
class RaiseCounter : public QObject {
public:
    explicit RaiseCounter(QWidget& window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::ZOrderChange;
        return false;
    }
};

// A modal window that asks for first-time help as it opens, as the start and end times window does.
class AskingDialog : public QDialog {
public:
    explicit AskingDialog(QString topic) : mTopic(std::move(topic)) {
        setWindowModality(Qt::ApplicationModal);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        HelpWindow::DoFirstHelp(mTopic);
    }

private:
    QString mTopic;
};

class HelpWindowTest : public ::testing::Test {
protected:
    HelpWindowTest() {
        menus.Init(bar, std::nullopt);
        useArchive(testArchive());
    }
    ~HelpWindowTest() override {
        delete HelpWindow::Existing();
        HelpWindow::UseServices(std::nullopt);
    }

    void useArchive(const QByteArray& bytes) {
        HelpWindow::Services services;
        services.archive = [bytes] { return bytes; };
        services.visibleTopics = [] { return QStringList{"index", "session_window", "setting_time"}; };
        services.quit = [this] { ++quits; };
        services.menus = &menus;
        services.menuBar = &bar;
        HelpWindow::UseServices(services);
    }

    static QStringList rows(const HelpWindow& window) {
        QStringList titles;
        for (int i = 0; i < window.TopicList()->topLevelItemCount(); ++i) {
            titles << window.TopicList()->topLevelItem(i)->text(0);
        }
        return titles;
    }
    static int selectedRow(const HelpWindow& window) {
        return window.TopicList()->indexOfTopLevelItem(window.TopicList()->currentItem());
    }
    static QString shownText(const HelpWindow& window) { return window.HelpView()->toPlainText(); }
    // Waits (two seconds at most) until the window has had its frame and come forward.
    static void settle(const HelpWindow& window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.FrameTimer()->isActive(); }, 2000));
    }

    App& app = ensureGuiApp(); // before the menus, which need it
    ScopedPrefs prefs;
    ScriptedPrompter prompter;
    MainMenuBar bar;
    Menus menus;
    int quits = 0;
};

} // namespace

TEST_F(HelpWindowTest, ListsVisibleAndKeylessTopicsAndShowsTheFirst) {
    HelpWindow* window = HelpWindow::Instance();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Velmora Help");
    EXPECT_EQ(window->TopicList()->headerItem()->text(0), "Help Topics");
    EXPECT_EQ(rows(*window), (QStringList{"Welcome", "Session", "Keyless", "Times A", "Times B"}));
    EXPECT_EQ(selectedRow(*window), 0);
    EXPECT_EQ(shownText(*window), "Welcome\nOpen a session file.");
    EXPECT_TRUE(window->HelpView()->isReadOnly());
    // Only the height can change.
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(616, 400));
    EXPECT_EQ(window->centralWidget()->maximumSize(), QSize(616, 32000));

    window->TopicList()->setCurrentItem(window->TopicList()->topLevelItem(2));
    EXPECT_EQ(shownText(*window), "No help content for this topic.");
}

TEST_F(HelpWindowTest, DrawsBothTopicFormatsAsStyledText) {
    QTextEdit view;
    ASSERT_TRUE(TopicDocument::EntryToTextArea(kRtfTopic, view));
    const std::vector<Fragment> rtf = fragments(*view.document());
    ASSERT_EQ(rtf.size(), 6u);
    EXPECT_EQ(rtf[0].text, "Welcome");
    EXPECT_TRUE(rtf[0].bold);
    EXPECT_EQ(rtf[0].points, 18.0);
    EXPECT_EQ(rtf[2].text, "session");
    EXPECT_TRUE(rtf[2].italic);
    EXPECT_EQ(rtf[4].text, "file");
    EXPECT_EQ(rtf[4].color, QColor(200, 0, 0));
    EXPECT_EQ(view.document()->blockCount(), 2);

    ASSERT_TRUE(TopicDocument::EntryToTextArea(styledRunsTopic(), view));
    const std::vector<Fragment> runs = fragments(*view.document());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Session");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].points, 16.0);
    EXPECT_EQ(runs[1].text, " window");
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[1].color, QColor(0, 0, 255));
    EXPECT_EQ(runs[1].points, 12.0);

    // Text in neither format leaves the view as it was.
    EXPECT_FALSE(TopicDocument::EntryToTextArea(QStringLiteral("plain"), view));
    EXPECT_EQ(view.toPlainText(), "Session window");
}

TEST_F(HelpWindowTest, ShownTopicsTakeTheFirstInstalledPreferredFont) {
    QTextEdit view;
    TopicDocument::EntryToTextArea(styledRunsTopic(), view);
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(TopicDocument::UsePreferredFont(*view.document(), {"No Such Font Family", installed}),
              installed);
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList(), QStringList{installed});
            EXPECT_GT(it.fragment().charFormat().fontPointSize(), 11.0); // sizes stay
        }
    }
    EXPECT_TRUE(TopicDocument::UsePreferredFont(*view.document(), {"No Such Font Family"}).isEmpty());
}

TEST_F(HelpWindowTest, ShowAtSelectsTheLowestRowWithTheKey) {
    HelpWindow* window = HelpWindow::Instance();
    window->ShowAt(QStringLiteral("setting_time"));
    EXPECT_EQ(selectedRow(*window), 4);
    EXPECT_EQ(shownText(*window), "B");
    EXPECT_TRUE(window->isVisible());
    for (const QString& unknown : {QStringLiteral("no_such_key"), QStringLiteral("hidden_key"), QString()}) {
        window->ShowAt(unknown);
        EXPECT_EQ(selectedRow(*window), 4) << unknown.toStdString();
    }
}

TEST_F(HelpWindowTest, AHiddenWindowComesBackAtTheTopRightAndAVisibleOneStays) {
    HelpWindow* window = HelpWindow::Instance();
    window->ShowAt(QStringLiteral("index"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->frameGeometry().top(), available.top());
    EXPECT_EQ(window->frameGeometry().right(), available.right());

    window->move(available.topLeft() + QPoint(40, 50));
    const QPoint moved = window->pos();
    window->ShowAt(QStringLiteral("session_window"));
    EXPECT_EQ(window->pos(), moved);
    EXPECT_EQ(selectedRow(*window), 1);

    EXPECT_TRUE(window->MenuHandleFileCloseItem());
    EXPECT_FALSE(window->isVisible());
    window->ShowAt(QStringLiteral("index"));
    EXPECT_EQ(window->frameGeometry().right(), available.right());
}

// A missing or damaged archive never reaches the caller: the window says help is not available. The
// first-time help it could not show is not recorded, so the user gets it once the archive is installed.
TEST_F(HelpWindowTest, AMissingOrDamagedArchiveListsNothingAndSaysSo) {
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("garbage"), gzipped("<help version=\"2\" count=\"1\">")}) {
        useArchive(bad);
        delete HelpWindow::Existing();
        EXPECT_NO_THROW(HelpWindow::DoFirstHelp(QStringLiteral("index")));
        HelpWindow* window = HelpWindow::Existing();
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->HelpAvailable());
        EXPECT_EQ(window->TopicList()->topLevelItemCount(), 0);
        EXPECT_EQ(shownText(*window), HelpWindow::NotAvailableText());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(HelpWindow::DoFirstHelpReturnShown(QStringLiteral("session_window")));
        EXPECT_FALSE(prefs.section("FirstHelp")->HasKey(QStringLiteral("index")));
        EXPECT_FALSE(prefs.section("FirstHelp")->HasKey(QStringLiteral("session_window")));
    }
    EXPECT_TRUE(prompter.messages().isEmpty());

    // The archive installed: a new window shows the first-time help, now recorded.
    useArchive(testArchive());
    delete HelpWindow::Existing();
    HelpWindow::DoFirstHelp(QStringLiteral("session_window"));
    ASSERT_TRUE(HelpWindow::Existing());
    EXPECT_TRUE(HelpWindow::Existing()->isVisible());
    EXPECT_EQ(selectedRow(*HelpWindow::Existing()), 1);
    EXPECT_TRUE(prefs.section("FirstHelp")->HasKey(QStringLiteral("session_window")));
}

TEST_F(HelpWindowTest, ANewerArchiveSaysSoAndQuitsAfterTheWindowIsMade) {
    useArchive(testArchive(QStringLiteral("3")));
    HelpWindow* window = HelpWindow::Instance();
    EXPECT_EQ(window->TopicList()->topLevelItemCount(), 5);
    EXPECT_EQ(quits, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.messages(), QStringList{"This help content object needs to be updated!"});
    EXPECT_EQ(quits, 1);
}

TEST_F(HelpWindowTest, FirstHelpShowsEachKeyOnceAndRecordsItOnceShown) {
    HelpWindow::DoFirstHelp(QStringLiteral("session_window"));
    HelpWindow* window = HelpWindow::Existing();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(selectedRow(*window), 1);
    EXPECT_EQ(prefs.section("FirstHelp")->Lookup(QStringLiteral("session_window")), Value(true));

    window->MenuHandleFileCloseItem();
    HelpWindow::DoFirstHelp(QStringLiteral("session_window"));
    EXPECT_FALSE(window->isVisible());
    // A later run: a new window, the key still recorded.
    delete window;
    HelpWindow::DoFirstHelp(QStringLiteral("session_window"));
    EXPECT_FALSE(HelpWindow::Existing());

    // A key no topic has is recorded too; the window shows the topic it had.
    HelpWindow::DoFirstHelp(QStringLiteral("autocrop"));
    ASSERT_TRUE(HelpWindow::Existing());
    EXPECT_TRUE(HelpWindow::Existing()->isVisible());
    EXPECT_EQ(selectedRow(*HelpWindow::Existing()), 0);
    EXPECT_TRUE(prefs.section("FirstHelp")->HasKey(QStringLiteral("autocrop")));

    HelpWindow::Existing()->MenuHandleFileCloseItem();
    EXPECT_TRUE(HelpWindow::DoFirstHelpReturnShown(QStringLiteral("setting_time")));
    EXPECT_TRUE(HelpWindow::Existing()->isVisible());
    EXPECT_EQ(selectedRow(*HelpWindow::Existing()), 4);
    EXPECT_FALSE(HelpWindow::DoFirstHelpReturnShown(QStringLiteral("setting_time")));
}

TEST_F(HelpWindowTest, ServesCloseWindowAndHelpWhileActive) {
    HelpWindow* window = HelpWindow::Instance();
    window->ShowAt(QStringLiteral("session_window"));
    ASSERT_EQ(menus.mWindowsMenu->Count(), 1);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    EXPECT_TRUE(window->WindowsMenuEntry()->Checked());

    // Help > Velmora Help keeps the topic; File > Close Window only hides the window.
    EXPECT_TRUE(menus.mHelpVelmoraHelp->Event_Action());
    EXPECT_EQ(selectedRow(*window), 1);
    EXPECT_TRUE(menus.mFileCloseItem->Event_Action());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(HelpWindow::Existing(), window);
    EXPECT_EQ(menus.mWindowsMenu->Count(), 0);
    window->ShowAt(QString());
    EXPECT_EQ(selectedRow(*window), 1);
    EXPECT_EQ(menus.mWindowsMenu->Count(), 1);

    // Its close box ends it; the next use makes a new one on the first topic.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(HelpWindow::Existing());
    EXPECT_EQ(menus.mWindowsMenu->Count(), 0);
    EXPECT_EQ(selectedRow(*HelpWindow::Instance()), 0);
}

// The Help menu's command brings a window that lies behind another to the front, on the asked topic.
TEST_F(HelpWindowTest, TheHelpCommandBringsTheWindowForward) {
    QWidget other;
    HelpWindow::Instance()->ShowAt(QStringLiteral("index"));
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    HelpWindow::ShowAtFront(QStringLiteral("session_window"));
    QCoreApplication::processEvents(); // the window system's activation arrives as an event
    EXPECT_EQ(QApplication::activeWindow(), HelpWindow::Existing());
    EXPECT_EQ(selectedRow(*HelpWindow::Existing()), 1);
}

// The help floats above every window of the program (a tool window transient for the whole program, not for
// one window) and never takes the keyboard from the window the user works in.
TEST_F(HelpWindowTest, FirstTimeHelpFloatsAboveTheProgramWithoutTakingTheKeyboard) {
    QWidget working;
    working.show();
    QApplication::setActiveWindow(&working);
    HelpWindow::DoFirstHelp(QStringLiteral("index"));
    HelpWindow* window = HelpWindow::Existing();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowType(), Qt::Tool);
    ASSERT_TRUE(window->windowHandle());
    EXPECT_FALSE(window->windowHandle()->transientParent());
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating)); // offscreen activates every window
    EXPECT_TRUE(window->isVisible());
}

// Whenever first-time help shows a topic, also in a window that is open already (perhaps minimised), the
// window comes forward, and floats back above a window of the program that comes forward after it (the
// session window that asked while it was opening): above the modal window that asked for it too (once: the
// user may then bring that window forward), but never above a modal window that opened after it was asked
// for (a start-up question), which stays usable.
TEST_F(HelpWindowTest, FirstTimeHelpComesForwardButNotAboveALaterModalWindow) {
    HelpWindow* window = HelpWindow::Instance();
    window->ShowAt(QStringLiteral("index"));
    settle(*window);
    RaiseCounter raised(*window);
    const auto raisedSince = [&] { return std::exchange(raised.count, 0) > 0; };

    QWidget sessionWindow;
    sessionWindow.show(); // the offscreen platform activates it, as a window manager does
    QCoreApplication::processEvents();
    EXPECT_TRUE(raisedSince());

    window->showMinimized();
    HelpWindow::DoFirstHelp(QStringLiteral("session_window"));
    settle(*window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(selectedRow(*window), 1);
    EXPECT_TRUE(raisedSince());

    {
        AskingDialog asking(QStringLiteral("setting_time"));
        asking.show();
        settle(*window);
        EXPECT_EQ(selectedRow(*window), 4);
        EXPECT_TRUE(raisedSince());
        // Once it has the help above it, the user may bring the modal window forward again.
        window->activateWindow();
        QCoreApplication::processEvents();
        asking.activateWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &asking);
        EXPECT_FALSE(raisedSince());
    }

    window->MenuHandleFileCloseItem();
    HelpWindow::DoFirstHelp(QStringLiteral("index"));
    raisedSince();
    QDialog question;
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    settle(*window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(raisedSince());
    EXPECT_EQ(QApplication::activeModalWidget(), &question);
}
