/*
 * Forwards the socket's events to the handler. The constructor binds each of the socket's eight
 * delegates to a member of this object, and each member calls the handler's matching method
 * without the socket argument.
 */
#include "update/UpdateHTTP.h"

// The delegates hold this object's address, and the handler is kept by reference, so the handler
// must outlive the socket's last event.
UpdateHTTP::UpdateHTTP(UpdateHTTPHandler& handler) : mHTTP(handler) {
    mSocket.SetAuthenticationRequiredDelegate({this, &UpdateHTTP::AuthenticationRequired});
    mSocket.SetConnectedDelegate({this, &UpdateHTTP::Connected});
    mSocket.SetDownloadCompleteDelegate({this, &UpdateHTTP::DownloadComplete});
    mSocket.SetErrorDelegate({this, &UpdateHTTP::Error});
    mSocket.SetHeadersReceivedDelegate({this, &UpdateHTTP::HeadersReceived});
    mSocket.SetPageReceivedDelegate({this, &UpdateHTTP::PageReceived});
    mSocket.SetReceiveProgressDelegate({this, &UpdateHTTP::ReceiveProgress});
    mSocket.SetSendProgressDelegate({this, &UpdateHTTP::SendProgress});
}

// The handler fills in user and password in place, and its true answer goes back to the socket as
// the signal to retry with them.
bool UpdateHTTP::AuthenticationRequired(DelegateHTTPSocket&, const QString&, const InternetHeaders& headers,
                                        QString& user, QString& password) {
    return mHTTP.HTTPAuthenticationRequired(headers, user, password);
}

void UpdateHTTP::Connected(DelegateHTTPSocket&) {
    mHTTP.HTTPConnected();
}

void UpdateHTTP::DownloadComplete(DelegateHTTPSocket&, const QString& url, int32_t status,
                                  const InternetHeaders& headers, const FolderItem& file) {
    mHTTP.HTTPDownloadComplete(url, status, headers, file);
}

void UpdateHTTP::Error(DelegateHTTPSocket&, int32_t code) {
    mHTTP.HTTPError(code);
}

void UpdateHTTP::HeadersReceived(DelegateHTTPSocket&, const InternetHeaders& headers, int32_t status) {
    mHTTP.HTTPHeadersReceived(headers, status);
}

void UpdateHTTP::PageReceived(DelegateHTTPSocket&, const QString& url, int32_t status,
                              const InternetHeaders& headers, const QByteArray& content) {
    mHTTP.HTTPPageReceived(url, status, headers, content);
}

void UpdateHTTP::ReceiveProgress(DelegateHTTPSocket&, qint64 received, qint64 total, const QByteArray& data) {
    mHTTP.HTTPReceiveProgress(received, total, data);
}

// The handler's answer is returned to the socket unchanged; true stops the request.
bool UpdateHTTP::SendProgress(DelegateHTTPSocket&, qint64 sent, qint64 left) {
    return mHTTP.HTTPSendProgress(sent, left);
}
