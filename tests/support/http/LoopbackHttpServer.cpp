/*
 * Implements the scripted loopback server. accept adopts each new socket. readFrom gathers its
 * bytes until a full head and body are there, records the request and picks the next scripted or
 * default response. answer writes that response after its delay. The Request helpers read the
 * recorded text: path strips a proxy target's scheme and host, header matches names without case,
 * and the form helpers decode a urlencoded body.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Dynamic property that holds a socket's partial request between readyRead signals.
constexpr char kBufferProperty[] = "loopbackBuffer";

// Only these statuses get their real phrase; any other status is sent with the word Status.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Splits "Name: value" lines into pairs.
QList<QPair<QByteArray, QByteArray>> parseHeaders(const QList<QByteArray>& lines) {
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // colon > 0 drops lines without a colon and lines that start with one, so every header has
        // a name.
        if (colon > 0) {
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }
    return headers;
}

} // namespace

QByteArray LoopbackHttpServer::Request::path() const {
    if (!viaProxy()) {
        return target;
    }
    const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
    return slash < 0 ? QByteArray("/") : target.mid(slash);
}

// Returns the first match only, so later values of a repeated header are not seen.
QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QList<QPair<QString, QString>> LoopbackHttpServer::Request::formFields() const {
    QByteArray text = body;
    text.replace('+', ' '); // a form's blank; a literal "+" arrives as %2B
    return QUrlQuery(QString::fromLatin1(text)).queryItems(QUrl::FullyDecoded);
}

// An empty value and a missing field both give an empty string; hasFormField tells the two apart.
QString LoopbackHttpServer::Request::formField(const QString& name) const {
    for (const auto& [key, value] : formFields()) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

bool LoopbackHttpServer::Request::hasFormField(const QString& name) const {
    for (const auto& field : formFields()) {
        if (field.first == name) {
            return true;
        }
    }
    return false;
}

LoopbackHttpServer::LoopbackHttpServer() {
    connect(&mServer, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    // Port 0 lets the system pick a free port, which port() reads back; failing to listen stops
    // the whole run through qFatal.
    if (!mServer.listen(QHostAddress::LocalHost, 0)) {
        qFatal("The loopback HTTP server cannot listen: %s", qUtf8Printable(mServer.errorString()));
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    mServer.close();
}

QString LoopbackHttpServer::hostAndPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString LoopbackHttpServer::url(const QString& path) const {
    return QStringLiteral("http://") + hostAndPort() + path;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
    // qWaitFor processes events while it polls, which is what lets accept and readFrom run on this
    // thread.
    return QTest::qWaitFor([&] { return mRequests.size() >= count; }, static_cast<int>(timeout.count()));
}

void LoopbackHttpServer::accept() {
    // Drains every pending connection. The server parents each socket, so an open socket is
    // deleted with the server; a disconnect deletes it sooner.
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket* socket) {
    // A request may arrive over several readyRead signals, so new bytes are appended to the stored
    // buffer and parsing restarts from its beginning each time.
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    socket->setProperty(kBufferProperty, buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return;
    }
    // Splitting on \n and then trimming removes the \r of each CRLF line.
    QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    for (QByteArray& line : lines) {
        line = line.trimmed();
    }
    // "GET /a HTTP/1.1" gives method GET and target /a; value() gives empty bytes for a missing
    // part.
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.headers = parseHeaders(lines);
    // A missing Content-Length reads as 0. The buffer must hold the head, the 4-byte blank line
    // and length more bytes: a 50-byte head with length 10 needs 64 bytes.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (buffer.size() < headEnd + 4 + length) {
        return; // the body is still on its way
    }
    request.body = buffer.mid(headEnd + 4, length);
    // The buffer is cleared and readyRead dropped, so each connection serves one request and later
    // bytes on it are ignored.
    socket->setProperty(kBufferProperty, QByteArray());
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    mRequests.push_back(request);

    // The response is chosen when the request completes, not when it is sent, so queue calls made
    // during the delay do not change it.
    Response response = mDefault;
    if (!mScript.empty()) {
        response = mScript.front();
        mScript.pop_front();
    }
    // The client may disconnect during the delay and the socket be deleted. The QPointer then
    // skips the answer, and making the socket the timer's context cancels the timer as well.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(response.delay, socket, [this, guarded, response] {
        if (guarded) {
            answer(guarded, response);
        }
    });
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const Response& response) {
    // closeUnanswered overrides every other field of the response.
    if (response.closeUnanswered) {
        socket->disconnectFromHost();
        return;
    }
    // A dropped answer promises more body than it sends, so the client sees an answer that broke off.
    const qsizetype promised = response.body.size() + (response.dropConnection ? 100 : 0);
    // Every answer says Connection: close, matching readFrom's one request per connection.
    QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reasonPhrase(response.status) + "\r\nConnection: close\r\n";
    // With lengthUnsaid the client can find the end of the body only at the close.
    if (!response.lengthUnsaid) {
        text += "Content-Length: " + QByteArray::number(promised) + "\r\n";
    }
    for (const auto& [name, value] : response.headers) {
        text += name + ": " + value + "\r\n";
    }
    text += "\r\n" + response.body;
    socket->write(text);
    // flush pushes the partial answer out first, because abort discards any unwritten bytes and
    // closes at once.
    if (response.dropConnection) {
        socket->flush();
        socket->abort();
    } else {
        // disconnectFromHost writes the pending bytes before it closes.
        socket->disconnectFromHost();
    }
}
