#pragma once

#include "core/Delegate.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Response headers as the server sent them, in order.
using InternetHeaders = QList<QPair<QByteArray, QByteArray>>;

// One HTTP request at a time over QNetworkAccessManager, its events handed to delegates set from outside, so
// that an object making sockets on the fly receives their events in its own methods. Every delegate gets the
// socket first. The socket lives on the main thread (the requests need its event loop) and its delegates run
// there, through QtBoundary: an exception in one reaches the error dialog.
//
// Proxy: every request goes through exactly the proxy named by the socket's "HTTPProxyAddress" (QString) and
// "HTTPProxyPort" (int) properties, which the Tavelin plug-in's FillProxySettings or SetHTTPProxy sets, and
// direct when no address is set. Qt's own proxy handling (the http_proxy variable) is never used: it would
// ignore our exception rules.
//
// Outcome of a request: any answer that carries an HTTP status, error pages (404, 500) included, is a page
// (PageReceived, or DownloadComplete for a download into a file); no answer at all (refused, dropped
// connection, the transfer limit, Abort) is an Error with one of the QNetworkReply::NetworkError codes.
// A post is sent once: when the server closes the connection without answering, it is not sent again (Qt
// would) but ends in Error kRemoteClosed, so the server never gets a form twice.
//
// Never delete the socket inside one of its own delegates; deleteLater() it.
class DelegateHTTPSocket final : public QObject {
    Q_OBJECT
public:
    // The delegate types, one per event; the arguments after the socket are the event's own.
    // Realm, response headers, user name and password (filled in by the delegate); true to retry with them.
    using AuthenticationRequiredDelegate =
        Delegate<bool(DelegateHTTPSocket&, const QString&, const InternetHeaders&, QString&, QString&)>;
    using ConnectedDelegate = Delegate<void(DelegateHTTPSocket&)>;
    // URL, HTTP status, response headers, the file the body was written to.
    using DownloadCompleteDelegate = Delegate<void(DelegateHTTPSocket&, const QString&, int32_t,
                                                   const InternetHeaders&, const FolderItem&)>;
    // Error code (QNetworkReply::NetworkError).
    using ErrorDelegate = Delegate<void(DelegateHTTPSocket&, int32_t)>;
    // Response headers, HTTP status.
    using HeadersReceivedDelegate = Delegate<void(DelegateHTTPSocket&, const InternetHeaders&, int32_t)>;
    // URL, HTTP status, response headers, page content.
    using PageReceivedDelegate = Delegate<void(DelegateHTTPSocket&, const QString&, int32_t,
                                               const InternetHeaders&, const QByteArray&)>;
    // The proxy's challenge, in the same form as AuthenticationRequired (no headers).
    using ProxyAuthenticationRequiredDelegate = AuthenticationRequiredDelegate;
    // Bytes received so far, total bytes (-1 when the server did not say), the bytes just received.
    using ReceiveProgressDelegate = Delegate<void(DelegateHTTPSocket&, qint64, qint64, const QByteArray&)>;
    // Bytes sent, bytes left; true stops the request (it ends in Error kCancelled).
    using SendProgressDelegate = Delegate<bool(DelegateHTTPSocket&, qint64, qint64)>;

    // Error codes worth naming; any other QNetworkReply::NetworkError value may come too.
    static constexpr int32_t kCancelled = 5;    // QNetworkReply::OperationCanceledError: Abort()
    static constexpr int32_t kTimedOut = 4;     // QNetworkReply::TimeoutError: the transfer limit passed
    static constexpr int32_t kRemoteClosed = 2; // QNetworkReply::RemoteHostClosedError: dropped connection

    static constexpr const char* kProxyAddressProperty = "HTTPProxyAddress";
    static constexpr const char* kProxyPortProperty = "HTTPProxyPort";

    explicit DelegateHTTPSocket(QObject* parent = nullptr);
    // A request still in flight is dropped without any delegate being called.
    ~DelegateHTTPSocket() override;

    // Setting a delegate replaces the previous one; a nil delegate clears it. An event without a delegate
    // is ignored, and the three with a result answer false.
    void SetAuthenticationRequiredDelegate(AuthenticationRequiredDelegate d) { mAuthenticationRequired = d; }
    void SetConnectedDelegate(ConnectedDelegate d) { mConnected = d; }
    void SetDownloadCompleteDelegate(DownloadCompleteDelegate d) { mDownloadComplete = d; }
    void SetErrorDelegate(ErrorDelegate d) { mError = d; }
    void SetHeadersReceivedDelegate(HeadersReceivedDelegate d) { mHeadersReceived = d; }
    void SetPageReceivedDelegate(PageReceivedDelegate d) { mPageReceived = d; }
    void SetProxyAuthenticationRequiredDelegate(ProxyAuthenticationRequiredDelegate d) {
        mProxyAuthenticationRequired = d;
    }
    void SetReceiveProgressDelegate(ReceiveProgressDelegate d) { mReceiveProgress = d; }
    void SetSendProgressDelegate(SendProgressDelegate d) { mSendProgress = d; }

    // The proxy for the next requests: sets the two properties above; an empty host means direct.
    void SetHTTPProxy(const QString& host, int port);
    // The proxy the next request goes through, from the two properties.
    QNetworkProxy RequestProxy() const;

    // Form fields for Post, sent as application/x-www-form-urlencoded in the order given.
    void SetFormData(const QList<QPair<QString, QString>>& fields);
    // A request header for the next requests (replacing one of the same name).
    void SetRequestHeader(const QByteArray& name, const QByteArray& value);
    // The longest a request may go without any data moving; 0 (the default) for no limit.
    void SetTransferTimeout(std::chrono::milliseconds limit) { mTransferTimeout = limit; }

    // Starts a request; the outcome arrives through the delegates. A request still in flight is dropped
    // silently first. A URL that is not http: or https: ends at once (queued) in an Error.
    void Post(const QString& url);
    void Get(const QString& url);
    // Downloads into file (replaced); the outcome is DownloadComplete instead of PageReceived. A failed or
    // cancelled download removes the partial file.
    void Get(const QString& url, const FolderItem& file);
    // Stops the request in flight, which ends in Error kCancelled; nothing when idle.
    void Abort();
    bool IsBusy() const { return !mReply.isNull(); }

    // The form body SetFormData gives, for tests and logging.
    static QByteArray EncodeForm(const QList<QPair<QString, QString>>& fields);

    // Raising the events by hand, as the network does (tests of the dispatch use them).
    bool Event_AuthenticationRequired(const QString& realm, const InternetHeaders& headers, QString& user,
                                      QString& password);
    void Event_Connected();
    void Event_DownloadComplete(const QString& url, int32_t status, const InternetHeaders& headers,
                                const FolderItem& file);
    void Event_Error(int32_t code);
    void Event_HeadersReceived(const InternetHeaders& headers, int32_t status);
    void Event_PageReceived(const QString& url, int32_t status, const InternetHeaders& headers,
                            const QByteArray& content);
    bool Event_ProxyAuthenticationRequired(const QString& realm, const InternetHeaders& headers,
                                           QString& user, QString& password);
    void Event_ReceiveProgress(qint64 received, qint64 total, const QByteArray& data);
    bool Event_SendProgress(qint64 sent, qint64 left);

private:
    void start(const QByteArray& verb, const QString& url, const QByteArray& body);
    QNetworkRequest makeRequest(const QUrl& url) const;
    void watch(QNetworkReply* reply);
    void dropReply();
    void onReadyRead();
    void onFinished();
    void onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void failLater(int32_t code);

    QNetworkAccessManager* mManager;
    QPointer<QNetworkReply> mReply;
    QByteArray mFormBody;
    QList<QPair<QByteArray, QByteArray>> mRequestHeaders;
    std::chrono::milliseconds mTransferTimeout{0};

    // The request in flight.
    QString mUrl;
    QByteArray mBody;
    qint64 mReceived = 0;
    FolderItem mDownloadFile;
    std::unique_ptr<QFile> mDownload;
    quint64 mRequestNumber = 0;
    bool mAborted = false;
    bool mHeadersSeen = false;

    AuthenticationRequiredDelegate mAuthenticationRequired;
    ConnectedDelegate mConnected;
    DownloadCompleteDelegate mDownloadComplete;
    ErrorDelegate mError;
    HeadersReceivedDelegate mHeadersReceived;
    PageReceivedDelegate mPageReceived;
    ProxyAuthenticationRequiredDelegate mProxyAuthenticationRequired;
    ReceiveProgressDelegate mReceiveProgress;
    SendProgressDelegate mSendProgress;
};
