#include "update/widgets/UpdateHelper.h"

#include "UpdateTestSupport.h"
#include "app/CommonConsts.h"

#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/http/LoopbackHttpServer.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kNoUpdates = "There are no updates available.";
const QString kError = "An error occurred while checking for updates, please try again later.";
const QByteArray kOneUpdate =
    "<Versions><VersionInfo version=\"2.1\" updateURL=\"http://h/Velmora%202.1.zip\">"
    "TmV3IG1hcHMu</VersionInfo></Versions>"; // "New maps."

// A download handler that records what the check hands it.
struct RecordingDownload final : UpdateUpdateProgressHandler {
    QStringList calls;
    const UpdateProgressObject object = std::make_shared<int>(7);

    UpdateProgressObject StartDownload(const UpdateProgressObject& given, const QString& url) override {
        calls.append("start " + url + (given ? " with object" : ""));
        return object;
    }
    void DownloadComplete(const UpdateProgressObject& given, const QString& url, int32_t status,
                          const InternetHeaders& headers, const FolderItem& file) override {
        calls.append(QString("complete %1 %2%3%4%5")
                         .arg(url)
                         .arg(status)
                         .arg(given == object ? "" : " other object")
                         .arg(headers.isEmpty() ? "" : " headers")
                         .arg(file.IsNull() ? "" : " file"));
    }
    void ReceiveProgress(const UpdateProgressObject&, qint64, qint64, const QByteArray&) override {
        calls.append("progress");
    }
};

class UpdateHelperTest : public ::testing::Test {
protected:
    UpdateServices services() {
        UpdateServices services = system.services(dir.path());
        services.showWaitWindowAfter = 2s;
        return services;
    }
    QString serviceURL() const { return server.url("/update.php"); }
    // The whole check, as the menu command runs it.
    void check(const QString& url, UpdateServices s) {
        UpdateHelper helper(url, "Velmora", std::move(s));
        helper.CheckForUpdates(&download);
    }
    void check() { check(serviceURL(), services()); }

    QTemporaryDir dir;
    LoopbackHttpServer server;
    ScriptedPrompter prompter;
    RecordedSystem system;
    RecordingDownload download;
};

TEST_F(UpdateHelperTest, AsksTheServiceWithProductVersionAndPlatform) {
    server.queue({.body = "<?xml version=\"1.0\"?><Versions/>"});
    ProgressWindowWatch watch([](ProgressWindow& window) { window.CancelButton()->click(); });
    check();
    ASSERT_EQ(server.requests().size(), 1u);
    const VersionFields v = CommonConsts::BuildVersion();
    const QString version = QString("%1.%2.%3.%4.%5")
                                .arg(v.MajorVersion)
                                .arg(v.MinorVersion)
                                .arg(v.BugVersion)
                                .arg(v.StageCode)
                                .arg(v.NonReleaseVersion);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(QString::fromLatin1(server.requests()[0].target),
              "/update.php?product=Velmora&version=" + version + "&platform=Linux-" +
                  QSysInfo::currentCpuArchitecture() + "&base64Descr=yes");
    EXPECT_EQ(prompter.messages(), QStringList({kNoUpdates}));
    EXPECT_EQ(system.log, QStringList({"Connecting to " + serviceURL(), "Reading response"}));
    EXPECT_EQ(watch.shown(), 0) << "a quick reply needs no progress window";
    EXPECT_TRUE(download.calls.isEmpty());
}

TEST_F(UpdateHelperTest, OneUpdateIsOfferedWithItsDescriptionAndYesHandsItToTheDownload) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        download.calls.clear();
        server.queue({.body = kOneUpdate});
        prompter.answerAsk(yes ? PromptChoice::Action : PromptChoice::Cancel);
        check();
        ASSERT_FALSE(prompter.questions().empty());
        const PromptQuestion& question = prompter.questions().back();
        EXPECT_EQ(question.title, "Update available");
        EXPECT_EQ(question.message,
                  "There is an update available, do you want to download it now?\n\nNew maps.");
        EXPECT_EQ(question.actionButton, "Yes");
        EXPECT_EQ(question.cancelButton, "No");
        EXPECT_EQ(question.icon, PromptIcon::Question);
        EXPECT_EQ(download.calls, yes ? QStringList({"start http://h/Velmora%202.1.zip",
                                                     "complete http://h/Velmora%202.1.zip 200"})
                                      : QStringList());
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(UpdateHelperTest, SeveralUpdatesAreOfferedTogetherAndTheLastIsTaken) {
    server.queue(
        {.body =
             "<Versions><VersionInfo version=\"2.0\" updateURL=\"http://h/a.zip\">TmV3IG1hcHMu</VersionInfo>"
             "<VersionInfo version=\"2.1\" updateURL=\"http://h/b.zip\"/></Versions>"});
    prompter.answerAsk(PromptChoice::Action);
    check();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].title, "Updates available");
    EXPECT_EQ(prompter.questions()[0].message,
              "There are updates available, do you want to download them now?");
    EXPECT_EQ(download.calls, QStringList({"start http://h/b.zip", "complete http://h/b.zip 200"}));
    EXPECT_EQ(system.log.mid(2),
              QStringList({"Update entry:2.0: <http://h/a.zip", "Update entry:2.1: <http://h/b.zip"}));
}

TEST_F(UpdateHelperTest, WithoutADownloadHandlerTheBrowserGetsTheUpdateIfItIsAWebAddress) {
    for (const QByteArray& reply :
         {kOneUpdate,
          QByteArray("<Versions><VersionInfo version=\"2.1\" updateURL=\"file:///tmp/x.desktop\"/>"
                     "</Versions>")}) {
        server.queue({.body = reply});
        prompter.answerAsk(PromptChoice::Action);
        UpdateHelper helper(serviceURL(), "Velmora", services());
        helper.CheckForUpdates(nullptr);
    }
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0], QUrl("http://h/Velmora%202.1.zip"));
    EXPECT_EQ(prompter.messages(), QStringList({kError}));
}

TEST_F(UpdateHelperTest, AReplyThatCannotBeReadIsAnErrorAndAnXmlErrorPageOffersNothing) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QString("http://127.0.0.1:%1/update.php").arg(closed.serverPort());
    closed.close();
    // Well-formed and offering an update, but far longer than any real reply.
    const QByteArray longReply = "<Versions>" + QByteArray(2 * 1024 * 1024, ' ') +
                                 "<VersionInfo version=\"2.1\" updateURL=\"http://h/u.zip\"/></Versions>";
    struct Case {
        const char* name;
        LoopbackHttpServer::Response response;
        QString url;
        QString message;
    };
    const Case cases[] = {
        {"empty reply", {.body = ""}, serviceURL(), kError},
        {"not well-formed",
         {.body = "<Versions><VersionInfo version=\"1\" updateURL=\"u\">"},
         serviceURL(),
         kError},
        {"HTML error page",
         {.status = 500, .body = "<html><body>Internal error</html>"},
         serviceURL(),
         kError},
        {"XML error page", {.status = 404, .body = "<Error>not here</Error>"}, serviceURL(), kNoUpdates},
        {"connection dropped", {.body = kOneUpdate, .dropConnection = true}, serviceURL(), kError},
        {"longer than any reply", {.body = longReply}, serviceURL(), kError},
        {"longer than any reply, length unsaid",
         {.body = longReply, .lengthUnsaid = true},
         serviceURL(),
         kError},
        {"connection refused", {}, refused, kError},
        {"not an http: address", {}, "https://" + server.hostAndPort() + "/update.php", kError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.queue(c.response);
        const size_t before = prompter.messages().size();
        check(c.url, services());
        ASSERT_EQ(prompter.messages().size(), before + 1);
        EXPECT_EQ(prompter.messages().back(), c.message);
    }
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_TRUE(download.calls.isEmpty());
    EXPECT_EQ(server.requests().size(), 7u) << "only http: addresses are asked";
}

TEST_F(UpdateHelperTest, ASlowServerGetsTheWaitingWindowWhichGoesAwayByItself) {
    server.queue({.body = "<Versions/>", .delay = 600ms});
    UpdateServices s = services();
    s.showWaitWindowAfter = 50ms;
    QString text;
    QPointer<ProgressWindow> shown;
    ProgressWindowWatch watch([&](ProgressWindow& window) {
        shown = &window;
        (void)QTest::qWaitFor([&] { return !window.MessageText()->text().isEmpty(); }, 1000);
        text = window.MessageText()->text();
    });
    check(serviceURL(), s);
    EXPECT_EQ(watch.shown(), 1);
    EXPECT_EQ(text, "Waiting for server...");
    EXPECT_EQ(prompter.messages(), QStringList({kNoUpdates}));
    EXPECT_TRUE(shown.isNull()) << "the check's window is gone with the check";
}

TEST_F(UpdateHelperTest, CancellingTheWaitEndsTheCheckSilently) {
    server.queue({.body = kOneUpdate, .delay = 1500ms});
    UpdateServices s = services();
    s.showWaitWindowAfter = 30ms;
    ProgressWindowWatch watch([](ProgressWindow& window) { window.CancelButton()->click(); });
    check(serviceURL(), s);
    EXPECT_EQ(watch.shown(), 1);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_TRUE(download.calls.isEmpty());
}

TEST_F(UpdateHelperTest, TheRequestGoesThroughTheSystemsHttpProxyOnly) {
    server.queue({.body = "<Versions/>"});
    UpdateServices s = services();
    const QByteArray proxy = server.hostAndPort().toLatin1();
    s.proxy = [proxy] {
        return UpdateProxyInformation([proxy](const char* name) {
            return QByteArray(name) == "http_proxy" ? "http://" + proxy : QByteArray();
        });
    };
    check("http://updates.velmora.invalid/update.php", s);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].viaProxy());
    EXPECT_TRUE(
        server.requests()[0].target.startsWith("http://updates.velmora.invalid/update.php?product=Velmora"));
    EXPECT_EQ(prompter.messages(), QStringList({kNoUpdates}));
}

TEST_F(UpdateHelperTest, AReplySavedInAFileIsOfferedWithoutAskingTheService) {
    const QString path = dir.path() + "/reply.xml";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kOneUpdate);
    file.close();
    prompter.answerAsk(PromptChoice::Action);
    UpdateHelper helper(FolderItem(path), "Velmora", services());
    helper.CheckForUpdates(&download);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(system.log, QStringList({"Reading response", "Update entry:2.1: <http://h/Velmora%202.1.zip"}));
    EXPECT_EQ(download.calls.size(), 2);
}

} // namespace
