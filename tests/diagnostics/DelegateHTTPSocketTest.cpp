/*
 * Tests DelegateHTTPSocket, an HTTP socket that reports connection, headers, page, download and
 * error through delegates the caller sets. It runs against a local LoopbackHttpServer that records
 * each request and plays back queued responses. Outcome hooks a socket's delegates into one event
 * list, and a run counts as finished at its first page, download or error event. Each test queues
 * responses, starts a Get or Post, waits, and then checks both what the server received and the
 * order and data of the events. Error statuses come back as pages, while lost connections,
 * timeouts, aborts, bad addresses and refused file targets come back as errors.
 */
#include "diagnostics/DelegateHTTPSocket.h"

#include "support/GTestPrinters.h"
#include "support/SpecialFiles.h"
#include "support/http/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Response = LoopbackHttpServer::Response;

namespace {

// Records every event of one socket.
struct Outcome {
    // Event names in arrival order, so the tests can check both order and count.
    std::vector<QString> events;
    int32_t status = 0;
    int32_t error = 0;
    QByteArray content;
    QString url;
    FolderItem file;
    // The socket the page or error delegate was handed, kept to check that it is the socket
    // itself.
    DelegateHTTPSocket* sender = nullptr;

    // Page, error and download end a run, so the last event alone tells whether the socket is
    // done.
    bool finished() const {
        return !events.empty() &&
               (events.back() == "page" || events.back() == "error" || events.back() == "download");
    }

    void watch(DelegateHTTPSocket& socket) {
        socket.SetConnectedDelegate(DelegateHTTPSocket::ConnectedDelegate::FromCallable(
            this, [this](DelegateHTTPSocket&) { events.push_back("connected"); }));
        socket.SetHeadersReceivedDelegate(DelegateHTTPSocket::HeadersReceivedDelegate::FromCallable(
            this,
            [this](DelegateHTTPSocket&, const InternetHeaders&, int32_t) { events.push_back("headers"); }));
        socket.SetPageReceivedDelegate(DelegateHTTPSocket::PageReceivedDelegate::FromCallable(
            this, [this](DelegateHTTPSocket& s, const QString& u, int32_t st, const InternetHeaders&,
                         const QByteArray& c) {
                events.push_back("page");
                sender = &s;
                url = u;
                status = st;
                content = c;
            }));
        socket.SetDownloadCompleteDelegate(DelegateHTTPSocket::DownloadCompleteDelegate::FromCallable(
            this, [this](DelegateHTTPSocket&, const QString&, int32_t st, const InternetHeaders&,
                         const FolderItem& f) {
                events.push_back("download");
                status = st;
                file = f;
            }));
        socket.SetErrorDelegate(DelegateHTTPSocket::ErrorDelegate::FromCallable(
            this, [this](DelegateHTTPSocket& s, int32_t code) {
                events.push_back("error");
                sender = &s;
                error = code;
            }));
    }

    bool wait() {
        // Spins the event loop for up to 10 s, since every event is delivered through it.
        return QTest::qWaitFor([this] { return finished(); }, 10000);
    }
};

class DelegateHTTPSocketTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    DelegateHTTPSocket socket;
    Outcome outcome;
};

} // namespace

TEST_F(DelegateHTTPSocketTest, PostsTheFormAndHandsBackThePage) {
    server.queue({.status = 200, .body = "thanks", .headers = {{"X-Service", "reports"}}});
    outcome.watch(socket);
    // The form fields must survive plus, ampersand, equals, percent, CR LF and a non-ASCII letter;
    // the server decodes them, and they must match the fields sent exactly.
    const QString awkward = QStringLiteral("a+b & c=d%\r\nÆ line");
    socket.SetFormData({{"appName", "Velmora"}, {"error_results", awkward}});
    socket.Post(server.url("/error_report.php"));
    ASSERT_TRUE(outcome.wait());

    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/error_report.php");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    const QList<QPair<QString, QString>> expected{{"appName", "Velmora"}, {"error_results", awkward}};
    EXPECT_EQ(request.formFields(), expected);

    // Exactly three events in this order, with nothing after the page.
    EXPECT_EQ(outcome.events, (std::vector<QString>{"connected", "headers", "page"}));
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.content, "thanks");
    EXPECT_EQ(outcome.url, server.url("/error_report.php"));
    EXPECT_EQ(outcome.sender, &socket);
}

TEST_F(DelegateHTTPSocketTest, ErrorStatusesArePagesAndLostAnswersAreErrors) {
    const struct {
        Response response;
        std::chrono::milliseconds limit;
        QString event;
        int32_t statusOrError;
    } cases[] = {
        {{.status = 404, .body = "no such page"}, 0ms, "page", 404},
        {{.status = 500, .body = "broken"}, 0ms, "page", 500},
        {{.body = "half", .dropConnection = true}, 0ms, "error", DelegateHTTPSocket::kRemoteClosed},
        {{.body = "late", .delay = 3000ms}, 200ms, "error", DelegateHTTPSocket::kTimedOut},
    };
    for (const auto& c : cases) {
        Outcome each;
        DelegateHTTPSocket one;
        each.watch(one);
        server.queue(c.response);
        // The first three cases set 0 ms; only the delayed case sets a limit shorter than the
        // server's 3000 ms delay, so only it ends in kTimedOut.
        one.SetTransferTimeout(c.limit);
        one.Get(server.url("/x"));
        ASSERT_TRUE(each.wait()) << c.event.toStdString();
        EXPECT_EQ(each.events.back(), c.event);
        // Page cases carry their HTTP status, and error cases carry the socket's error code.
        EXPECT_EQ(c.event == "page" ? each.status : each.error, c.statusOrError) << c.event.toStdString();
        if (c.event == "page") {
            EXPECT_EQ(each.content, c.response.body);
        }
    }
}

TEST_F(DelegateHTTPSocketTest, APostIsSentOnceEvenWhenTheServerClosesWithoutAnswering) {
    server.queue({.closeUnanswered = true});
    outcome.watch(socket);
    socket.SetFormData({{"appName", "Velmora"}});
    socket.Post(server.url("/error_report.php"));
    ASSERT_TRUE(outcome.wait());
    // A socket that resent the post after the unanswered close would have its second request
    // recorded within this wait.
    QTest::qWait(100); // room for a second request to arrive
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(outcome.events.back(), "error");
    EXPECT_EQ(outcome.error, DelegateHTTPSocket::kRemoteClosed);
}

TEST_F(DelegateHTTPSocketTest, AbortEndsTheRequestInFlightWithCancelled) {
    server.queue({.body = "slow", .delay = 5000ms});
    outcome.watch(socket);
    socket.Post(server.url("/error_report.php"));
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(socket.IsBusy());
    // Abort ends the request before it returns: the error event is already recorded, which is why
    // finished() is checked without waiting.
    socket.Abort();
    EXPECT_FALSE(socket.IsBusy());
    ASSERT_TRUE(outcome.finished());
    EXPECT_EQ(outcome.events.back(), "error");
    EXPECT_EQ(outcome.error, DelegateHTTPSocket::kCancelled);
}

TEST_F(DelegateHTTPSocketTest, GoesThroughTheProxyItsPropertiesName) {
    LoopbackHttpServer proxy;
    proxy.queue({.body = "from the proxy"});
    outcome.watch(socket);
    // Through a proxy, the request goes to the proxy with the full address as its target, and the
    // service itself receives nothing.
    socket.SetHTTPProxy(QStringLiteral("127.0.0.1"), proxy.port());
    socket.Get(server.url("/update.php?x=1"));
    ASSERT_TRUE(outcome.wait());
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests()[0].viaProxy());
    EXPECT_EQ(proxy.requests()[0].target, server.url("/update.php?x=1").toUtf8());
    EXPECT_EQ(outcome.content, "from the proxy");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DelegateHTTPSocketTest, DownloadsIntoAFileAndRemovesAPartialOne) {
    QTemporaryDir folder;
    const FolderItem target(QDir(folder.path()).filePath("update.zip"));
    server.queue({.body = QByteArray(100000, 'z')});
    outcome.watch(socket);
    // A body of 100000 bytes is written into the target and must read back byte for byte.
    socket.Get(server.url("/update.zip"), target);
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.events.back(), "download");
    EXPECT_EQ(outcome.file.AbsolutePath(), target.AbsolutePath());
    QFile file(target.AbsolutePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(100000, 'z'));
    file.close();

    // The connection drops after part of the body, so the download ends in an error and no file is
    // left at the target path.
    server.queue({.body = "part", .dropConnection = true});
    Outcome dropped;
    DelegateHTTPSocket second;
    dropped.watch(second);
    second.Get(server.url("/update.zip"), target);
    ASSERT_TRUE(dropped.wait());
    EXPECT_EQ(dropped.events.back(), "error");
    EXPECT_FALSE(QFile::exists(target.AbsolutePath()));
}

// A download is a save too: a pipe or a device in the file's place, reached directly or through a link, is
// never opened nor written, and the download ends in an error. The pipe has a reader, so that writing into it
// would not wait.
TEST_F(DelegateHTTPSocketTest, ADownloadNeverWritesIntoAPipeOrDevice) {
    QTemporaryDir folder;
    QStringList nodes{folder.filePath("pipe")};
    ASSERT_TRUE(makePipe(nodes[0]));
    // O_NONBLOCK keeps the open from waiting for a writer, and holding the read end lets a write
    // into the pipe go through, so the final read can show whether anything arrived.
    const int reader = ::open(QFile::encodeName(nodes[0]).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // A device node is tested only where one can be made.
    if (makeNullDeviceNode(folder.filePath("device"))) {
        nodes.append(folder.filePath("device"));
    }
    server.setDefaultResponse({.body = "the update"});
    for (const QString& node : nodes) {
        const mode_t type = fileTypeAt(node);
        // Each node is also reached through a symbolic link whose name ends in ".zip".
        ASSERT_TRUE(QFile::link(node, node + ".zip"));
        for (const QString& target : {node, node + ".zip"}) {
            SCOPED_TRACE(target.toStdString());
            Outcome each;
            DelegateHTTPSocket download;
            each.watch(download);
            download.Get(server.url("/update.zip"), FolderItem(target));
            ASSERT_TRUE(each.wait());
            EXPECT_EQ(each.events.back(), "error");
            // The node keeps its file type, so it was neither replaced by a regular file nor
            // removed.
            EXPECT_EQ(fileTypeAt(node), type);
        }
    }
    char byte = 0;
    // Reading an empty non-blocking pipe gives 0 or -1, while any byte the download wrote would
    // give 1.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the pipe was written";
    ::close(reader);
}

TEST_F(DelegateHTTPSocketTest, AnAddressThatIsNotHttpEndsInAnError) {
    outcome.watch(socket);
    socket.Get(QStringLiteral("ftp://127.0.0.1/file"));
    EXPECT_TRUE(outcome.events.empty()); // never inside the call
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.events, std::vector<QString>{"error"});

    // A request started before that error arrives gets only its own outcome.
    Outcome second;
    DelegateHTTPSocket other;
    second.watch(other);
    other.Get(QStringLiteral("ftp://127.0.0.1/file"));
    // A second Get on the same socket before the first one's error is delivered replaces that
    // request. Only the good request's events appear, and the 20 ms wait gives a stale error time
    // to show up.
    other.Get(server.url("/fine"));
    ASSERT_TRUE(second.wait());
    QTest::qWait(20);
    EXPECT_EQ(second.events, (std::vector<QString>{"connected", "headers", "page"}));
}

TEST_F(DelegateHTTPSocketTest, EventsWithoutDelegatesAnswerFalseAndLeaveTheNamesAlone) {
    QString user = QStringLiteral("kept");
    QString password = QStringLiteral("secret");
    // Without delegates, the events that ask for an answer return false and leave the name and
    // password untouched; the remaining events just return.
    EXPECT_FALSE(socket.Event_AuthenticationRequired("realm", {}, user, password));
    EXPECT_FALSE(socket.Event_ProxyAuthenticationRequired("realm", {}, user, password));
    EXPECT_FALSE(socket.Event_SendProgress(10, 20));
    EXPECT_EQ(user, "kept");
    EXPECT_EQ(password, "secret");
    socket.Event_Connected();
    socket.Event_Error(1);
    socket.Event_PageReceived("u", 200, {}, "x");
    socket.Event_ReceiveProgress(1, 2, "x");
}

TEST_F(DelegateHTTPSocketTest, TheLastDelegateSetAnswersAndANilOneClears) {
    using Auth = DelegateHTTPSocket::AuthenticationRequiredDelegate;
    DelegateHTTPSocket* seen = nullptr;
    // Two delegates are set in turn; only the second one answers. It records the socket, fills the
    // user name, and uses the realm as the password.
    socket.SetAuthenticationRequiredDelegate(Auth::FromCallable(
        this, [](DelegateHTTPSocket&, const QString&, const InternetHeaders&, QString& user, QString&) {
            user = QStringLiteral("first");
            return true;
        }));
    socket.SetAuthenticationRequiredDelegate(
        Auth::FromCallable(this, [&seen](DelegateHTTPSocket& s, const QString& realm, const InternetHeaders&,
                                         QString& user, QString& password) {
            seen = &s;
            user = QStringLiteral("second");
            password = realm;
            return true;
        }));
    QString user;
    QString password;
    EXPECT_TRUE(socket.Event_AuthenticationRequired("the realm", {}, user, password));
    EXPECT_EQ(seen, &socket);
    EXPECT_EQ(user, "second");
    EXPECT_EQ(password, "the realm");

    // A default-constructed delegate clears the handler, so the event answers false again and
    // fills in nothing.
    socket.SetAuthenticationRequiredDelegate(Auth());
    user.clear();
    EXPECT_FALSE(socket.Event_AuthenticationRequired("the realm", {}, user, password));
    EXPECT_TRUE(user.isEmpty());
}

TEST_F(DelegateHTTPSocketTest, TheServersChallengeIsAnsweredByTheDelegate) {
    // The first answer is a 401 with a Basic challenge for the realm "reports". The delegate
    // answers "driver" and the realm, and the socket repeats the request with Basic and the base64
    // of "driver:reports".
    server.queue(
        {.status = 401, .body = "who?", .headers = {{"WWW-Authenticate", "Basic realm=\"reports\""}}});
    server.queue({.body = "welcome"});
    outcome.watch(socket);
    socket.SetAuthenticationRequiredDelegate(DelegateHTTPSocket::AuthenticationRequiredDelegate::FromCallable(
        this, [](DelegateHTTPSocket&, const QString& realm, const InternetHeaders&, QString& user,
                 QString& password) {
            user = QStringLiteral("driver");
            password = realm;
            return true;
        }));
    socket.Get(server.url("/private"));
    ASSERT_TRUE(outcome.wait());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].header("Authorization"),
              "Basic " + QByteArray("driver:reports").toBase64());
    EXPECT_EQ(outcome.content, "welcome");
}
