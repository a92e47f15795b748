/*
 * Tests SendReportWindow, the dialog that posts stored crash reports to the error-report service
 * and keeps any it cannot deliver. A Services bundle supplies the service address, the store's add
 * and remove calls, a log sink and a transfer timeout, and optionally a clock and a proxy filler.
 * The fixture points this bundle at a local LoopbackHttpServer and a DeferredCrashReports store.
 * Each report is stored before it is posted and removed only once the service answers 200. Any
 * other answer, a lost connection, a timeout or Cancel stops the run with every remaining report
 * kept. The later tests go through the program's own path: kept reports are offered again at the
 * next start, and a failed run tells the user.
 */
#include "diagnostics/widgets/SendReportWindow.h"

#include "TestApp.h"
#include "app/AppProxy.h"
#include "app/AppWindows.h"
#include "app/CommonConsts.h"
#include "app/DeferredCrashReports.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "app/SettingsFile.h"
#include "core/Debugging.h"
#include "diagnostics/widgets/Diagnostics.h"
#include "platform/PluginLoader.h"
#include "platform/SafeSave.h"

#include "support/GTestPrinters.h"
#include "support/ModalFrame.h"
#include "support/ScriptedPrompter.h"
#include "support/TempHome.h"
#include "support/http/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Response = LoopbackHttpServer::Response;

namespace {

class SendReportWindowTest : public ::testing::Test {
protected:
    SendReportWindow::Services services() {
        SendReportWindow::Services services;
        services.serviceAddress = QStringLiteral("http://") + server.hostAndPort();
        services.storeAdd = [this](const QString& key, const QString& text) {
            store.DeferredCrashReportAdd(key, text);
        };
        services.storeRemove = [this](const QString& key) { store.DeferredCrashReportRemove(key); };
        services.log = [this](const QString& message) { log.append(message); };
        // A 300 ms limit lets the late-answer case fail long before the server's 3000 ms delay
        // ends.
        services.transferTimeout = 300ms;
        return services;
    }

    // Shows the window as its caller does and waits until it has hidden itself.
    static bool run(SendReportWindow& window) {
        // The window hides itself when its run ends, so waiting for it to disappear waits for the
        // whole run.
        window.show();
        return QTest::qWaitFor([&] { return !window.isVisible(); }, 10000);
    }

    QStringList storedKeys() const {
        QStringList keys;
        const DictionaryPtr snapshot = store.Snapshot();
        // Snapshot is null when nothing was ever stored, and the loop then yields no keys.
        for (int i = 0; snapshot && i < snapshot->Count(); ++i) {
            keys.append(snapshot->Key(i));
        }
        return keys;
    }

    LoopbackHttpServer server;
    DeferredCrashReports store;
    QStringList log;
};

} // namespace

TEST_F(SendReportWindowTest, ADeliveredReportIsStoredFirstAndLeavesTheStoreOnceAnswered) {
    server.queue({.body = "thanks", .delay = 200ms});
    // The given lines become one message joined with CR LF.
    SendReportWindow window({"NilObjectException (0) at Map.Paint", "Window.Refresh"}, QString(), services());
    window.show();
    ASSERT_TRUE(server.waitForRequests(1));
    const QString expectedMessage = QStringLiteral("NilObjectException (0) at Map.Paint\r\nWindow.Refresh");
    ASSERT_EQ(storedKeys().size(), 1);
    // The report is already stored while the post is in flight, held back by the server's 200 ms
    // delay. It is stored as subject, CR LF and message, and here the subject is empty.
    EXPECT_EQ(store.Snapshot()->Value(0).toString(), "\r\n" + expectedMessage);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(storedKeys().isEmpty());
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/error_report.php");
    EXPECT_EQ(request.formField("appName"), "Velmora");
    EXPECT_EQ(request.formField("appVersion"), CommonConsts::kShortVersion());
    EXPECT_EQ(request.formField("error_results"), expectedMessage);
    EXPECT_EQ(request.formField("platform"), "Linux-" + QSysInfo::currentCpuArchitecture());
    // An empty subject sends no subject field at all, rather than an empty one.
    EXPECT_FALSE(request.hasFormField("subject"));
    // Each answer is logged as its status, ": " and its body.
    EXPECT_EQ(log, QStringList{"200: thanks"});
}

TEST_F(SendReportWindowTest, EveryAnswerButAcceptanceKeepsTheReportsAndStopsTheRun) {
    const struct {
        Response response;
        const char* logged;
    } cases[] = {
        {{.status = 404, .body = "gone"}, "404: gone"},
        {{.status = 500, .body = "broken"}, "500: broken"},
        {{.body = "half", .dropConnection = true}, "Error: 2"},
        {{.closeUnanswered = true}, "Error: 2"},
        {{.body = "late", .delay = 3000ms}, "Error: 4"},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer each;
        DeferredCrashReports kept;
        SendReportWindow::Services withStore = services();
        withStore.serviceAddress = QStringLiteral("http://") + each.hostAndPort();
        withStore.storeAdd = [&](const QString& key, const QString& text) {
            kept.DeferredCrashReportAdd(key, text);
        };
        withStore.storeRemove = [&](const QString& key) { kept.DeferredCrashReportRemove(key); };
        log.clear();
        each.queue(c.response);
        SendReportWindow window(withStore);
        window.AddReport("2012-03-04 15:06:07", "\r\nfirst");
        window.AddReport("2012-03-04 15:06:08", "\r\nsecond");
        ASSERT_TRUE(run(window)) << c.logged;
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_EQ(each.requests().size(), 1u) << c.logged; // the second report is never posted
        ASSERT_TRUE(kept.Snapshot()) << c.logged;
        EXPECT_EQ(kept.Snapshot()->Count(), 2) << c.logged;
        EXPECT_EQ(log, QStringList{c.logged});
    }
}

TEST_F(SendReportWindowTest, CancelStopsThePostInFlightAndKeepsEveryReport) {
    server.queue({.body = "too late", .delay = 5000ms});
    SendReportWindow window(services());
    window.AddReport("a", "\r\nfirst");
    window.AddReport("b", "\r\nsecond");
    window.show();
    ASSERT_TRUE(server.waitForRequests(1));
    // Cancel hides the window at once, logs the aborted post, and keeps both reports.
    window.CancelButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(storedKeys(), (QStringList{"a", "b"}));
    EXPECT_EQ(log, QStringList{"Error: 5"});
    QTest::qWait(100);
    // The wait gives room for a second post, which must never come.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SendReportWindowTest, StoredReportsSplitIntoSubjectAndMessage) {
    SendReportWindow window(services());
    // Stored text splits at its first CR LF into subject and message: a leading CR LF means no
    // subject field, and text with no CR LF is all subject with an empty message.
    window.AddReport("k1", "Crash on open\r\nline 1\r\nline 2");
    window.AddReport("k2", "\r\nno subject");
    window.AddReport("k3", "only a subject");
    ASSERT_TRUE(run(window));
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].formField("subject"), "Crash on open");
    EXPECT_EQ(server.requests()[0].formField("error_results"), "line 1\r\nline 2");
    EXPECT_FALSE(server.requests()[1].hasFormField("subject"));
    EXPECT_EQ(server.requests()[1].formField("error_results"), "no subject");
    EXPECT_EQ(server.requests()[2].formField("subject"), "only a subject");
    EXPECT_EQ(server.requests()[2].formField("error_results"), "");
}

TEST_F(SendReportWindowTest, AWindowWithoutReportsHidesAtOnce) {
    SendReportWindow window(services());
    ExpectModalFrame(window, false); // Cancel ends it
    ASSERT_TRUE(run(window));
    EXPECT_TRUE(server.requests().empty());
    // With no reports to send, nothing is stored, so the snapshot stays null.
    EXPECT_FALSE(store.Snapshot());
}

TEST_F(SendReportWindowTest, ReportsOfTheSameSecondGetTheirOwnKeys) {
    const QDateTime second(QDate(2012, 3, 4), QTime(15, 6, 7));
    SendReportWindow::Services sameSecond = services();
    // A fixed clock gives both reports the same second, and both runs fail with 500, so both stay
    // stored. Their keys must still differ, or the second report would overwrite the first.
    sameSecond.now = [second] { return second; };
    server.setDefaultResponse({.status = 500});
    SendReportWindow first({"one"}, QString(), sameSecond);
    SendReportWindow second1({"two"}, QString(), sameSecond);
    ASSERT_TRUE(run(first));
    ASSERT_TRUE(run(second1));
    const QStringList keys = storedKeys();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_TRUE(keys[0].startsWith("2012-03-04 15:06:07"));
    EXPECT_TRUE(keys[1].startsWith("2012-03-04 15:06:07"));
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(SendReportWindowTest, TheEnvironmentsProxyCarriesTheReportUnlessTheServiceIsExcepted) {
    // The real plug-in, copied beside the test, reads http_proxy and no_proxy afresh for every socket.
    const PluginLoader plugin(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(plugin.isBound()) << plugin.errorString().toStdString();
    LoopbackHttpServer proxy;
    SendReportWindow::Services viaPlugin = services();
    viaPlugin.fillProxySettings = [&plugin](QObject& socket, const QString& host) {
        plugin.FillProxySettings(socket, host);
    };
    qputenv("http_proxy", proxy.url("/").toUtf8());

    // Excepting only localhost leaves the service's host uncovered, so the report goes through the
    // proxy with the full service address as its target.
    qputenv("no_proxy", "localhost");
    SendReportWindow proxied({"through the proxy"}, QString(), viaPlugin);
    ASSERT_TRUE(run(proxied));
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests()[0].viaProxy());
    EXPECT_EQ(proxy.requests()[0].target, server.url("/error_report.php").toUtf8());
    EXPECT_TRUE(server.requests().empty());

    // Excepting the service's own address sends the next report straight to the service, and the
    // proxy gets no new request.
    qputenv("no_proxy", "127.0.0.1");
    SendReportWindow direct({"straight to the service"}, QString(), viaPlugin);
    ASSERT_TRUE(run(direct));
    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
    EXPECT_EQ(proxy.requests().size(), 1u);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(server.requests()[0].viaProxy());
    // Both reports were delivered, so neither is left in the store.
    EXPECT_TRUE(storedKeys().isEmpty());
}

TEST_F(SendReportWindowTest, AReportTheServiceRefusedIsOfferedAgainAtTheNextStart) {
    TempHome home;
    ScriptedPrompter prompter;
    DictionaryPtr offered;
    auto startController = [&](MainMenuBar& bar, Menus& menus) {
        AppProxy::Services controllerServices;
        controllerServices.readers = ReaderRegistry({});
        // Records whatever reports the controller offers to send, instead of opening a window.
        controllerServices.windows.sendReports = [&offered](const DictionaryPtr& reports) {
            offered = reports;
        };
        return std::make_unique<AppProxy>(testApp(), menus, bar, std::move(controllerServices));
    };
    {
        MainMenuBar bar;
        Menus menus;
        auto controller = startController(bar, menus);
        // The program's store (the controller's), with the loopback service in place of the maker's.
        SendReportWindow::Services program = SendReportWindow::Services::Program();
        program.serviceAddress = QStringLiteral("http://") + server.hostAndPort();
        // The program's store is used, but with the loopback address and no proxy filler, so the
        // environment cannot redirect the post.
        program.fillProxySettings = nullptr;
        server.queue({.status = 500, .body = "down"});
        SendReportWindow window({"NilObjectException (0)"}, QString(), program);
        ASSERT_TRUE(run(window));
        // Closing ends this start; the refused report must survive into the next start within the
        // same temporary home.
        controller->EventClose();
    }
    MainMenuBar bar;
    Menus menus;
    auto controller = startController(bar, menus);
    // Choosing the question's action makes the controller hand the kept reports to sendReports.
    prompter.answerAsk(PromptChoice::Action);
    controller->EventOpen();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].message,
              "You have saved error reports that you wanted to send, send them now?");
    ASSERT_TRUE(offered);
    ASSERT_EQ(offered->Count(), 1);
    EXPECT_EQ(offered->Value(0).toString(), "\r\nNilObjectException (0)");
    controller->EventClose();
}

TEST_F(SendReportWindowTest, ARunThatFailsTellsTheUserTheReportsAreKeptButCancelAndDeliveryDoNot) {
    const QString one =
        "The error report could not be sent. It is kept and will be offered for sending again "
        "the next time Velmora starts.";
    const QString both = "The error reports could not be sent. They are kept and will be offered for sending "
                         "again the next time Velmora starts.";
    const struct {
        const char* name;
        Response first;
        Response second;
        bool cancel;
        QStringList told;
    } cases[] = {
        {"dropped", {.body = "half", .dropConnection = true}, {}, false, {both}},
        {"refused", {.status = 500, .body = "down"}, {}, false, {both}},
        {"second refused", {.body = "thanks"}, {.status = 503}, false, {one}},
        {"cancelled", {.body = "too late", .delay = 5000ms}, {}, true, {}},
        {"delivered", {.body = "thanks"}, {.body = "thanks"}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        LoopbackHttpServer each;
        SendReportWindow::Services toEach = services();
        toEach.serviceAddress = QStringLiteral("http://") + each.hostAndPort();
        each.queue(c.first);
        each.queue(c.second);
        SendReportWindow window(toEach);
        window.AddReport("2012-03-04 15:06:07", "\r\nfirst");
        window.AddReport("2012-03-04 15:06:08", "\r\nsecond");
        QTimer cancel;
        if (c.cancel) {
            // The timer clicks Cancel only after the first post has reached the server, so it
            // stops a post in flight.
            QObject::connect(&cancel, &QTimer::timeout, [&] {
                if (!each.requests().empty()) {
                    window.CancelButton()->click();
                }
            });
            cancel.start(5);
        }
        // Send returns once its run has ended, so the prompter's messages can be checked at once.
        window.Send();
        EXPECT_EQ(prompter.messages(), c.told);
    }
}

// However often the service fails them, saved reports go back to the file exactly as they were stored, and
// the windows the program installs tell the user so each time.
TEST_F(SendReportWindowTest, SavedReportsStayByteForByteThroughFailedSends) {
    TempHome home;
    ScriptedPrompter prompter;
    const auto texts = [](const Dictionary& store) {
        QStringList keysAndTexts;
        for (int i = 0; i < store.Count(); ++i) {
            keysAndTexts.append(store.Key(i) + " " + store.Value(i).toString());
        }
        return keysAndTexts;
    };
    Dictionary reports;
    // These five stored forms cover a leading CR LF, no CR LF, line feeds only, a trailing CR LF,
    // and indentation with a tab and a lone CR; each must come back unchanged.
    reports.SetValue("2008-06-14 13:05:09", "\r\nNilObjectException (0) at Run\r\nApp.Open");
    reports.SetValue("2008-06-14 13:05:10", "a subject without a message");
    reports.SetValue("2008-06-14 13:05:11", "lines\nwith line feeds only");
    reports.SetValue("2008-06-14 13:05:12", "Subject\r\nmessage ending in CR LF\r\n");
    reports.SetValue("2008-06-14 13:05:13", "\r\n  indented\tand a lone CR\r");
    const QString file = home.path() + "/.config/Velmora/DeferredCrashLogs.xml";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(saveFileAtomically(file, SettingsFile::Text(reports)));
    // Every request is closed unanswered, so every start's send fails.
    server.setDefaultResponse({.closeUnanswered = true});
    AppWindows windows;
    // The installed windows build their services from this factory, pointing at the loopback
    // service with no proxy filler and no log.
    Diagnostics::Install(windows, [this] {
        SendReportWindow::Services program = SendReportWindow::Services::Program();
        program.serviceAddress = QStringLiteral("http://") + server.hostAndPort();
        program.fillProxySettings = nullptr;
        program.log = nullptr;
        return program;
    });
    // Clears the assert handler when the test leaves this scope.
    const auto restoreAssertions = qScopeGuard([] { Debugging::InstallAssertHandler({}); });
    const QString keptMessage = "The error reports could not be sent. They are kept and will be offered for "
                                "sending again the next time Velmora starts.";
    // Three starts in turn: each offers the saved reports, fails, and writes them back. The file
    // must equal the original, and each start must add exactly one message.
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        MainMenuBar bar;
        Menus menus;
        AppProxy::Services controllerServices;
        controllerServices.readers = ReaderRegistry({});
        controllerServices.windows.sendReports = windows.sendReports;
        AppProxy controller(testApp(), menus, bar, std::move(controllerServices));
        prompter.answerAsk(PromptChoice::Action);
        controller.EventOpen();
        controller.EventClose();
        EXPECT_EQ(texts(*SettingsFile::Load(FolderItem(file))), texts(reports));
        EXPECT_EQ(prompter.messages().size(), start);
        EXPECT_EQ(prompter.messages().value(start - 1), keptMessage);
    }
    // Each start stops at its first failed post, so three starts make exactly three requests.
    EXPECT_EQ(server.requests().size(), 3u);

    // A single report sent through the installed window fails the same way and gives the singular
    // message.
    windows.sendReport("NilObjectException (0) at Run");
    EXPECT_EQ(prompter.messages().value(3),
              "The error report could not be sent. It is kept and will be offered "
              "for sending again the next time Velmora starts.");
}
