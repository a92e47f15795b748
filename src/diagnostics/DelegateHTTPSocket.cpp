#include "diagnostics/DelegateHTTPSocket.h"

#include "platform/QtBoundary.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Errors below 100 are the connection's (refused, closed, timed out, cancelled...): no answer came, even when
// a status line had already arrived. From 100 up Qt describes an answer the server or proxy did give.
bool isConnectionError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}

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
    if (file.IsNull() || !download->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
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
    if (verb == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
    }
    mManager->setProxy(RequestProxy());
    watch(verb == "POST" ? mManager->post(request, body) : mManager->get(request));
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
        mDownload->remove();
        mDownload.reset();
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
            download->remove();
        }
        // Qt cancels a request itself only when its transfer limit passed.
        const int32_t code = mAborted                                         ? kCancelled
                             : error == QNetworkReply::OperationCanceledError ? kTimedOut
                             : error == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError
                                                               : error;
        Event_Error(code);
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
