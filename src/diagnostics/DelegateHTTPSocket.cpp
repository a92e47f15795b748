#include "diagnostics/DelegateHTTPSocket.h"

#include "platform/QtBoundary.h"
#include "platform/RegularFile.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// Errors below 100 are the connection's (refused, closed, timed out, cancelled...): no answer came, even when
// a status line had already arrived. From 100 up Qt describes an answer the server or proxy did give.
bool isConnectionError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}

// The Error code of a request that got no answer and was not aborted.
int32_t unansweredCode(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::OperationCanceledError: // Qt cancels a request itself only when its limit passed
        return DelegateHTTPSocket::kTimedOut;
    case QNetworkReply::ContentReSendError: // a post Qt would have sent again: closed without an answer
        return DelegateHTTPSocket::kRemoteClosed;
    case QNetworkReply::NoError:
        return QNetworkReply::UnknownNetworkError;
    default:
        return error;
    }
}

// A request body that can be read only once. When the server closes the connection without answering, Qt
// sends the request again from the start, unless its body cannot be rewound: then the request ends in
// ContentReSendError. So a form posted through this body reaches the server at most once.
class OneReadBody final : public QIODevice {
public:
    explicit OneReadBody(QByteArray data) : mData(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return mData.size() - mRead + QIODevice::bytesAvailable(); }

protected:
    // -1 once the body is all read: the end of a sequential device.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min(maxSize, mData.size() - mRead);
        if (count <= 0) {
            return -1;
        }
        std::memcpy(data, mData.constData() + mRead, static_cast<size_t>(count));
        mRead += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray mData;
    qint64 mRead = 0;
};

} // namespace

DelegateHTTPSocket::DelegateHTTPSocket(QObject* parent)
    : QObject(parent), mManager(new QNetworkAccessManager(this)) {
    // Qt would otherwise pick a proxy from the environment for requests whose proxy we did not set.
    mManager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    connect(mManager, &QNetworkAccessManager::authenticationRequired, this,
            QtBoundary::Slot([this](QNetworkReply* reply, QAuthenticator* authenticator) {
                onAuthenticationRequired(reply, authenticator);
            }));
    connect(mManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            QtBoundary::Slot([this](const QNetworkProxy& proxy, QAuthenticator* authenticator) {
                onProxyAuthenticationRequired(proxy, authenticator);
            }));
}

DelegateHTTPSocket::~DelegateHTTPSocket() {
    dropReply();
}

void DelegateHTTPSocket::SetHTTPProxy(const QString& host, int port) {
    setProperty(kProxyAddressProperty, host);
    setProperty(kProxyPortProperty, port);
}

QNetworkProxy DelegateHTTPSocket::RequestProxy() const {
    const QString host = property(kProxyAddressProperty).toString();
    if (host.isEmpty()) {
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    return QNetworkProxy(QNetworkProxy::HttpProxy, host,
                         static_cast<quint16>(property(kProxyPortProperty).toInt()));
}

QByteArray DelegateHTTPSocket::EncodeForm(const QList<QPair<QString, QString>>& fields) {
    // QUrlQuery leaves "+" as it is, which a form decoder reads as a blank: encode every byte ourselves.
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) {
            body += '&';
        }
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

void DelegateHTTPSocket::SetFormData(const QList<QPair<QString, QString>>& fields) {
    mFormBody = EncodeForm(fields);
}

void DelegateHTTPSocket::SetRequestHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : mRequestHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    mRequestHeaders.append({name, value});
}

void DelegateHTTPSocket::Post(const QString& url) {
    start("POST", url, mFormBody);
}

void DelegateHTTPSocket::Get(const QString& url) {
    start("GET", url, {});
}

void DelegateHTTPSocket::Get(const QString& url, const FolderItem& file) {
    start("GET", url, {});
    if (!IsBusy()) {
        return; // the error is on its way
    }
    auto download = std::make_unique<QFile>(file.AbsolutePath());
    if (file.IsNull() || !openRegularFileForWriting(*download, QIODevice::WriteOnly | QIODevice::Truncate)) {
        dropReply();
        failLater(QNetworkReply::UnknownContentError);
        return;
    }
    mDownloadFile = file;
    mDownload = std::move(download);
}

QNetworkRequest DelegateHTTPSocket::makeRequest(const QUrl& url) const {
    QNetworkRequest request(url);
    for (const auto& [name, value] : mRequestHeaders) {
        request.setRawHeader(name, value);
    }
    request.setTransferTimeout(static_cast<int>(mTransferTimeout.count()));
    return request;
}

void DelegateHTTPSocket::start(const QByteArray& verb, const QString& url, const QByteArray& body) {
    dropReply();
    ++mRequestNumber;
    mUrl = url;
    const QUrl target(url);
    const QString scheme = target.scheme();
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failLater(QNetworkReply::ProtocolUnknownError);
        return;
    }
    QNetworkRequest request = makeRequest(target);
    mManager->setProxy(RequestProxy());
    if (verb != "POST") {
        watch(mManager->get(request));
        return;
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // With its length known and buffering off, Qt streams the body from the device and keeps no copy of its
    // own that it could send again.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* device = new OneReadBody(body);
    QNetworkReply* reply = mManager->post(request, device);
    device->setParent(reply);
    watch(reply);
}

void DelegateHTTPSocket::watch(QNetworkReply* reply) {
    mReply = reply;
    mBody.clear();
    mReceived = 0;
    mAborted = false;
    mHeadersSeen = false;
    connect(reply, &QNetworkReply::requestSent, this, QtBoundary::Slot([this] { Event_Connected(); }));
    connect(reply, &QNetworkReply::metaDataChanged, this, QtBoundary::Slot([this] {
                const QVariant status =
                    mReply ? mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
                if (status.isValid() && !mHeadersSeen) {
                    mHeadersSeen = true;
                    Event_HeadersReceived(mReply->rawHeaderPairs(), status.toInt());
                }
            }));
    connect(reply, &QNetworkReply::readyRead, this, QtBoundary::Slot([this] { onReadyRead(); }));
    connect(reply, &QNetworkReply::uploadProgress, this, QtBoundary::Slot([this](qint64 sent, qint64 total) {
                if (total > 0 && Event_SendProgress(sent, total - sent)) {
                    Abort();
                }
            }));
    connect(reply, &QNetworkReply::finished, this, QtBoundary::Slot([this] { onFinished(); }));
}

void DelegateHTTPSocket::dropReply() {
    if (mReply) {
        QNetworkReply* reply = mReply;
        mReply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (mDownload) {
        // By name: a file opened on its descriptor has none of its own.
        mDownload.reset();
        QFile::remove(mDownloadFile.AbsolutePath());
    }
}

void DelegateHTTPSocket::failLater(int32_t code) {
    // Belongs to this request only: a request started meanwhile must not receive it.
    const quint64 request = mRequestNumber;
    QTimer::singleShot(0, this, QtBoundary::Slot([this, code, request] {
                           if (request == mRequestNumber) {
                               Event_Error(code);
                           }
                       }));
}

void DelegateHTTPSocket::Abort() {
    if (mReply) {
        mAborted = true;
        mReply->abort(); // finishes the reply at once, which reports kCancelled
    }
}

void DelegateHTTPSocket::onReadyRead() {
    if (!mReply || !mReply->isOpen()) {
        return;
    }
    const QByteArray data = mReply->readAll();
    mReceived += data.size();
    if (mDownload) {
        mDownload->write(data);
    } else {
        mBody += data;
    }
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    Event_ReceiveProgress(mReceived, length.isValid() ? length.toLongLong() : -1, data);
}

void DelegateHTTPSocket::onFinished() {
    if (!mReply) {
        return;
    }
    onReadyRead(); // whatever arrived with the end
    QNetworkReply* reply = mReply;
    mReply = nullptr;
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    std::unique_ptr<QFile> download = std::move(mDownload);
    bool downloaded = download && download->flush();
    if (download) {
        download->close();
        downloaded = downloaded && download->error() == QFileDevice::NoError;
    }

    if (mAborted || isConnectionError(error) || !status.isValid() || (download && !downloaded)) {
        if (download) {
            QFile::remove(mDownloadFile.AbsolutePath());
        }
        Event_Error(mAborted ? kCancelled : unansweredCode(error));
        return;
    }
    if (download) {
        Event_DownloadComplete(mUrl, status.toInt(), reply->rawHeaderPairs(), mDownloadFile);
    } else {
        Event_PageReceived(mUrl, status.toInt(), reply->rawHeaderPairs(), mBody);
    }
}

void DelegateHTTPSocket::onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator) {
    QString user;
    QString password;
    if (Event_AuthenticationRequired(authenticator->realm(), reply->rawHeaderPairs(), user, password)) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    }
}

void DelegateHTTPSocket::onProxyAuthenticationRequired(const QNetworkProxy&, QAuthenticator* authenticator) {
    QString user;
    QString password;
    if (Event_ProxyAuthenticationRequired(authenticator->realm(), {}, user, password)) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    }
}

bool DelegateHTTPSocket::Event_AuthenticationRequired(const QString& realm, const InternetHeaders& headers,
                                                      QString& user, QString& password) {
    return mAuthenticationRequired ? mAuthenticationRequired(*this, realm, headers, user, password) : false;
}

void DelegateHTTPSocket::Event_Connected() {
    if (mConnected) {
        mConnected(*this);
    }
}

void DelegateHTTPSocket::Event_DownloadComplete(const QString& url, int32_t status,
                                                const InternetHeaders& headers, const FolderItem& file) {
    if (mDownloadComplete) {
        mDownloadComplete(*this, url, status, headers, file);
    }
}

void DelegateHTTPSocket::Event_Error(int32_t code) {
    if (mError) {
        mError(*this, code);
    }
}

void DelegateHTTPSocket::Event_HeadersReceived(const InternetHeaders& headers, int32_t status) {
    if (mHeadersReceived) {
        mHeadersReceived(*this, headers, status);
    }
}

void DelegateHTTPSocket::Event_PageReceived(const QString& url, int32_t status,
                                            const InternetHeaders& headers, const QByteArray& content) {
    if (mPageReceived) {
        mPageReceived(*this, url, status, headers, content);
    }
}

bool DelegateHTTPSocket::Event_ProxyAuthenticationRequired(const QString& realm,
                                                           const InternetHeaders& headers, QString& user,
                                                           QString& password) {
    return mProxyAuthenticationRequired ? mProxyAuthenticationRequired(*this, realm, headers, user, password)
                                        : false;
}

void DelegateHTTPSocket::Event_ReceiveProgress(qint64 received, qint64 total, const QByteArray& data) {
    if (mReceiveProgress) {
        mReceiveProgress(*this, received, total, data);
    }
}

bool DelegateHTTPSocket::Event_SendProgress(qint64 sent, qint64 left) {
    return mSendProgress ? mSendProgress(*this, sent, left) : false;
}
