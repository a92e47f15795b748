/*
 * Tests DebugLog, which gathers messages from any thread into a DebugWindow made on the main
 * thread, along with that window's scrolling, resizing and saving. The fixture builds an enabled
 * log with a clock that hands out stamps 10 ms apart. It reads the held rows through the window's
 * DebugLogRows. Messages that worker threads log before the window exists are queued and reach the
 * window in order with their own stamps. They arrive either when the main thread next logs or on
 * their own through the event loop. Limit changes and saving go through the window, which some
 * calls create without showing.
 */
#include "diagnostics/widgets/DebugLog.h"
#include "diagnostics/widgets/DebugWindow.h"

#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class DebugLogTest : public ::testing::Test {
protected:
    // Stamps 10 ms apart, from any thread.
    DebugLog::Clock clock() {
        // Each call advances one shared atomic counter, so the n-th stamp taken is 9:00 plus 10 ×
        // n ms, whichever thread takes it; stamps can therefore be checked against call order.
        return [this] { return QDateTime(QDate(2010, 5, 1), QTime(9, 0)).addMSecs(10 * mTicks++); };
    }

    QStringList texts() const {
        QStringList all;
        const DebugLogRows& rows = log.Window()->Rows();
        for (int i = 0; i < rows.Count(); ++i) {
            all.append(rows.Row(i).text);
        }
        return all;
    }

    // Worker messages reach the window through the main thread's event loop, so this spins that
    // loop for up to 10 s until the window exists and holds at least count rows.
    bool waitForRows(int count) {
        return QTest::qWaitFor([&] { return log.HasInstance() && log.Window()->Rows().Count() >= count; },
                               10000);
    }

    void logLines(int count, const QString& prefix = QStringLiteral("row ")) {
        for (int i = 0; i < count; ++i) {
            log.Log(prefix + QString::number(i));
        }
    }

    std::atomic<int> mTicks = 0;
    // Declared after mTicks, so the counter the clock reads is already initialised when the log is
    // built.
    DebugLog log{true, clock()};
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", which matches no expectation, so a save
    // that never wrote the file fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST_F(DebugLogTest, AFinalReleaseKeepsNoLog) {
    // Passing false switches the log off: messages are dropped, limits are ignored and read as 0,
    // and no window is made.
    DebugLog release(false, clock());
    release.Log(QStringLiteral("ignored"));
    release.SetMaxRows(5);
    EXPECT_EQ(release.GetMaxRows(), 0);
    EXPECT_FALSE(release.HasInstance());
}

TEST_F(DebugLogTest, AnEmptyMessageMakesNoWindow) {
    log.Log(QString());
    EXPECT_FALSE(log.HasInstance());
}

TEST_F(DebugLogTest, TheFirstMessageOpensTheWindowAtTheBottomRightBehindTheUsersWindow) {
    QWidget document;
    document.setWindowTitle(QStringLiteral("Session"));
    document.resize(300, 200);
    document.show();
    document.activateWindow();
    // The user's window must be active first, because the test checks that the debug window opens
    // without taking activation from it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&document));

    log.Log(QStringLiteral("hello"));
    ASSERT_TRUE(log.HasInstance());
    DebugWindow* window = log.Window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Debug Window");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The outer frame, not only the client area, sits flush with the bottom right of the primary
    // screen's available area.
    EXPECT_EQ(window->frameGeometry().bottomRight(), available.bottomRight());
    EXPECT_EQ(QApplication::activeWindow(), &document);
    EXPECT_EQ(texts(), QStringList{"hello"});
}

TEST_F(DebugLogTest, WorkerMessagesBeforeTheWindowWaitForTheMainThreadInOrderWithTheirStamps) {
    std::thread worker([this] {
        log.Log(QStringLiteral("one"));
        log.Log(QStringLiteral("two"));
        log.Log(QStringLiteral("three"));
    });
    worker.join();
    EXPECT_FALSE(log.HasInstance()); // the main thread makes the window
    log.Log(QStringLiteral("four")); // on the main thread: what was queued comes first
    EXPECT_EQ(texts(), (QStringList{"one", "two", "three", "four"}));
    const QDateTime start(QDate(2010, 5, 1), QTime(9, 0));
    for (int i = 0; i < 4; ++i) {
        // The three worker messages took ticks 0 to 2 and the main thread's message took tick 3,
        // so the stamps run 0, 10, 20 and 30 ms after 9:00.
        EXPECT_EQ(log.Window()->Rows().Row(i).stamp, start.addMSecs(10 * i));
    }
}

TEST_F(DebugLogTest, AWorkersMessageReachesTheWindowWithoutTheMainThreadLogging) {
    std::thread worker([this] { log.Log(QStringLiteral("alone")); });
    worker.join();
    // The main thread never logs here, so only the event loop can carry the queued message to the
    // window.
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(texts(), QStringList{"alone"});
    EXPECT_TRUE(log.Window()->isVisible());
}

TEST_F(DebugLogTest, SeveralThreadsKeepEveryMessageAndTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([this, t] {
            for (int n = 0; n < kEach; ++n) {
                log.Log(QStringLiteral("%1 %2").arg(t).arg(n));
            }
        });
    }
    for (int n = 0; n < kEach; ++n) {
        log.Log(QStringLiteral("main %1").arg(n)); // the main thread logs meanwhile
        // Processing events while the workers run lets their queued messages interleave with the
        // main thread's own.
        QCoreApplication::processEvents();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Five sources of 200 messages give 1000 rows, well under the default limit, so none are
    // trimmed.
    ASSERT_TRUE(waitForRows((kThreads + 1) * kEach));
    EXPECT_EQ(log.Window()->Rows().Count(), (kThreads + 1) * kEach);
    // Rows from different threads may interleave in any way; each source's own counter must still
    // rise 0, 1, 2 and so on, without gaps or repeats.
    std::vector<int> next(kThreads + 1, 0);
    QDateTime previous;
    for (const QString& row : texts()) {
        const QStringList parts = row.split(u' ');
        const int thread = parts[0] == "main" ? kThreads : parts[0].toInt();
        EXPECT_EQ(parts[1].toInt(), next[thread]++) << row.toStdString();
    }
}

TEST_F(DebugLogTest, ClosingHidesTheWindowAndTheNextMessageShowsItAgain) {
    log.Log(QStringLiteral("first"));
    // Closing only hides the window; the instance and its rows stay.
    log.Window()->close();
    EXPECT_FALSE(log.Window()->isVisible());
    EXPECT_TRUE(log.HasInstance());
    log.Log(QStringLiteral("second"));
    EXPECT_TRUE(log.Window()->isVisible());
    EXPECT_EQ(texts(), (QStringList{"first", "second"}));
}

TEST_F(DebugLogTest, RowLimitChangesApplyFromTheNextMessage) {
    EXPECT_EQ(log.GetMaxRows(), 10000);
    EXPECT_FALSE(log.Window()->isVisible()); // made for the question, not shown
    // Zero and negative limits are ignored, so the default of 10000 remains.
    log.SetMaxRows(0);
    log.SetMaxRows(-5);
    EXPECT_EQ(log.GetMaxRows(), 10000);
    QStringList lines;
    for (int i = 0; i < 500; ++i) {
        lines.append(QString::number(i));
    }
    log.Log(lines.join(u'\n'));
    log.SetMaxRows(100);
    EXPECT_EQ(log.Window()->Rows().Count(), 500);
    log.Log(QStringLiteral("next"));
    EXPECT_EQ(log.Window()->Rows().Count(), 100);
}

TEST_F(DebugLogTest, TheViewFollowsTheNewestRowUntilScrolledUp) {
    log.Log(QStringLiteral("start"));
    DebugWindow& window = *log.Window();
    const int rowHeight = window.RowHeight();
    logLines(99);
    QScrollBar& bar = *window.VScrollBar();
    const int visible = window.LogCanvas()->height();
    // With 100 rows, the range is the full row height minus the visible canvas height, and the
    // value sits at the maximum because the view follows the newest row.
    EXPECT_EQ(bar.maximum(), 100 * rowHeight - visible);
    EXPECT_EQ(bar.value(), bar.maximum());

    // Three and a half rows down, so the partly shown row 3 counts as the first visible row.
    bar.setValue(rowHeight * 3 + rowHeight / 2);
    EXPECT_EQ(window.FirstVisibleRow(), 3); // the row that holds the value is drawn at the top
    log.Log(QStringLiteral("one more"));
    EXPECT_EQ(bar.maximum(), 101 * rowHeight - visible);
    // Once scrolled up, the value stays put while the maximum grows by one row.
    EXPECT_EQ(bar.value(), rowHeight * 3 + rowHeight / 2);

    bar.setValue(bar.maximum()); // back at the bottom: following again
    log.Log(QStringLiteral("and another"));
    EXPECT_EQ(bar.value(), 102 * rowHeight - visible);

    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(bar.value(), 0);
    // Home goes to the top, and Down then moves by exactly one row height.
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(bar.value(), rowHeight);
    QWheelEvent wheel(QPointF(10, 10), window.LogCanvas()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &wheel);
    // A wheel step of -120 moves the view toward later rows.
    EXPECT_GT(bar.value(), rowHeight); // the wheel scrolls the rows down
}

TEST_F(DebugLogTest, TheHorizontalRangeFollowsTheWidestRowHeld) {
    log.SetMaxRows(3);
    log.Log(QString(300, u'W'));
    DebugWindow& window = *log.Window();
    QScrollBar& bar = *window.HScrollBar();
    // The horizontal range is the widest held row minus the canvas width. Three short rows then
    // push out the 300-character row, the range drops to 0, and the value is pulled back to 0 with
    // it.
    EXPECT_EQ(bar.maximum(), window.Rows().WidestRow() - window.LogCanvas()->width());
    EXPECT_GT(bar.maximum(), 0);
    bar.setValue(bar.maximum());
    logLines(3, QStringLiteral("s")); // the wide row is trimmed away
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(DebugLogTest, ResizingKeepsTheScrollRangesTrue) {
    log.Log(QStringLiteral("a\nb"));
    DebugWindow& window = *log.Window();
    window.resize(650, 346);
    QCoreApplication::processEvents();
    window.resize(550, 246); // both rows still fit: nothing to scroll to
    QCoreApplication::processEvents();
    EXPECT_EQ(window.VScrollBar()->maximum(), 0);
    EXPECT_EQ(window.HScrollBar()->maximum(), 0);
    // A page step is one row fewer than the whole rows that fit, in pixels: a 200-pixel canvas
    // with 20-pixel rows gives (10 - 1) × 20 = 180.
    EXPECT_EQ(window.VScrollBar()->pageStep(),
              (window.LogCanvas()->height() / window.RowHeight() - 1) * window.RowHeight());
    // The window keeps a minimum size of at least 245 × 161 however small it is asked to be.
    window.resize(10, 10);
    EXPECT_GE(window.width(), 245);
    EXPECT_GE(window.height(), 161);
}

TEST_F(DebugLogTest, SavingWritesOneLinePerMessageAndReplacesTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Debug Log.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents\n");
    old.close();

    ScriptedPrompter prompter;
    // Asking for the limit creates the window, which the save button needs.
    log.GetMaxRows(); // makes the window
    prompter.answerSaveFile(path);
    log.Window()->SaveLogButton_Action(); // an empty log
    // Saving an empty log still replaces the old contents, leaving an empty file.
    EXPECT_EQ(readAll(path), "");

    log.Log(QStringLiteral("Reading response"));
    log.Log(QStringLiteral("a\n\nc"));
    prompter.answerSaveFile(QString()); // cancelled: the file stays as it is
    log.Window()->SaveLogButton_Action();
    EXPECT_EQ(readAll(path), "");
    prompter.answerSaveFile(path);
    log.Window()->SaveLogButton_Action();
    // Each message is one line: its stamp, ": " and its rows joined. The second message, one tick
    // later, shows .01, and its empty middle row leaves two spaces.
    EXPECT_EQ(readAll(path), "2010-05-01  9:00:00.00 AM: Reading response\n"
                             "2010-05-01  9:00:00.01 AM: a  c\n");
}
