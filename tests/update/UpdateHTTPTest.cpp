#include "update/UpdateHTTP.h"

#include "support/GTestPrinters.h"
#include "support/http/LoopbackHttpServer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the events in order, each as a line.
struct RecordingHandler final : UpdateHTTPHandler {
    QStringList events;
    bool answer = false;

    bool HTTPAuthenticationRequired(const InternetHeaders& headers, QString& user,
                                    QString& password) override {
        events.append(QString("auth %1").arg(headers.size()));
        user = "me";
        password = "pw";
        return answer;
    }
    void HTTPConnected() override { events.append("connected"); }
    void HTTPDownloadComplete(const QString&, int32_t status, const InternetHeaders&,
                              const FolderItem&) override {
        events.append(QString("download %1").arg(status));
    }
    void HTTPError(int32_t code) override { events.append(QString("error %1").arg(code)); }
    void HTTPHeadersReceived(const InternetHeaders&, int32_t status) override {
        events.append(QString("headers %1").arg(status));
    }
    void HTTPPageReceived(const QString&, int32_t status, const InternetHeaders&,
                          const QByteArray& content) override {
        events.append(QString("page %1 %2").arg(status).arg(QString::fromLatin1(content)));
    }
    void HTTPReceiveProgress(qint64 received, qint64 total, const QByteArray&) override {
        events.append(QString("progress %1/%2").arg(received).arg(total));
    }
    bool HTTPSendProgress(qint64, qint64) override { return false; }
};

TEST(UpdateHTTPTest, EveryEventReachesTheHandler) {
    LoopbackHttpServer server;
    server.queue({.status = 404, .body = "gone"});
    RecordingHandler handler;
    UpdateHTTP socket(handler);
    socket.Socket().Get(server.url("/update.php"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !handler.events.isEmpty() && handler.events.last().startsWith("page"); }, 5000));
    // The socket may repeat a progress report without new data at the end.
    handler.events.removeDuplicates();
    EXPECT_EQ(handler.events, QStringList({"connected", "headers 404", "progress 4/4", "page 404 gone"}));
}

TEST(UpdateHTTPTest, AnAuthenticationRequestGoesWithoutItsRealmAndTheHandlerAnswers) {
    RecordingHandler handler;
    UpdateHTTP socket(handler);
    QString user;
    QString password;
    const InternetHeaders headers = {{"WWW-Authenticate", "Basic realm=\"updates\""}};
    handler.answer = true;
    EXPECT_TRUE(socket.Socket().Event_AuthenticationRequired("updates", headers, user, password));
    EXPECT_EQ(user, "me");
    EXPECT_EQ(password, "pw");
    handler.answer = false;
    EXPECT_FALSE(socket.Socket().Event_AuthenticationRequired("updates", headers, user, password));
    EXPECT_EQ(handler.events, QStringList({"auth 1", "auth 1"}));
}

} // namespace
