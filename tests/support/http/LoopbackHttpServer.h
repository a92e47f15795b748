#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <deque>
#include <vector>

class QTcpSocket;

// A scripted HTTP/1.1 server on 127.0.0.1 for tests; nothing leaves the machine. Each request is answered
// with the next queued response, or the default one (200, empty body) when the queue is empty, after that
// response's delay; one marked dropConnection closes the connection halfway through its body, one marked
// closeUnanswered closes it without a word. Every answer closes its connection.
//
// Acting as an HTTP proxy: a request in absolute form ("POST http://host:port/path HTTP/1.1") is answered
// the same way and recorded with its absolute target (Request::viaProxy()), so a test points a socket's
// proxy here and sees what reached the proxy.
//
// The server runs on the thread that made it: tests wait for it through waitForRequests (or QTest::qWaitFor),
// which spins the event loop.
class LoopbackHttpServer final : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body = {};
        QList<QPair<QByteArray, QByteArray>> headers = {};
        std::chrono::milliseconds delay{0};
        bool dropConnection = false;  // the connection closes in the middle of the answer
        bool closeUnanswered = false; // the connection closes before any answer
        bool lengthUnsaid = false;    // no Content-Length: the body ends where the connection does
    };

    struct Request {
        QByteArray method;
        QByteArray target; // "/path?query", or "http://host:port/path" when sent to a proxy
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        bool viaProxy() const { return target.startsWith("http://") || target.startsWith("https://"); }
        // The path and query, also of a proxy request.
        QByteArray path() const;
        // The value of a header (case-insensitive name); empty when absent.
        QByteArray header(const QByteArray& name) const;
        // The form fields of an application/x-www-form-urlencoded body, in order.
        QList<QPair<QString, QString>> formFields() const;
        QString formField(const QString& name) const;
        bool hasFormField(const QString& name) const;
    };

    // Listens at once on a free port of 127.0.0.1.
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    quint16 port() const { return mServer.serverPort(); }
    // "127.0.0.1:port", the host part of an address.
    QString hostAndPort() const;
    // "http://127.0.0.1:port" + path.
    QString url(const QString& path) const;

    void queue(const Response& response) { mScript.push_back(response); }
    void setDefaultResponse(const Response& response) { mDefault = response; }

    const std::vector<Request>& requests() const { return mRequests; }
    // Spins the event loop until count requests have arrived in all; false on timeout.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);

    QTcpServer mServer;
    std::deque<Response> mScript;
    Response mDefault;
    std::vector<Request> mRequests;
};
