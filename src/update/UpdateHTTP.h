#pragma once

#include "diagnostics/DelegateHTTPSocket.h"
#include "update/UpdateHTTPHandler.h"

// An HTTP socket whose events all go to one handler: the realm of an authentication request is dropped and
// the two answers (authentication, send progress) come from the handler. The owner makes requests through
// Socket(). As with any socket, never destroy it inside one of its own events.
class UpdateHTTP final {
public:
    explicit UpdateHTTP(UpdateHTTPHandler& handler);
    UpdateHTTP(const UpdateHTTP&) = delete;
    UpdateHTTP& operator=(const UpdateHTTP&) = delete;

    DelegateHTTPSocket& Socket() { return mSocket; }

private:
    bool AuthenticationRequired(DelegateHTTPSocket&, const QString& realm, const InternetHeaders& headers,
                                QString& user, QString& password);
    void Connected(DelegateHTTPSocket&);
    void DownloadComplete(DelegateHTTPSocket&, const QString& url, int32_t status,
                          const InternetHeaders& headers, const FolderItem& file);
    void Error(DelegateHTTPSocket&, int32_t code);
    void HeadersReceived(DelegateHTTPSocket&, const InternetHeaders& headers, int32_t status);
    void PageReceived(DelegateHTTPSocket&, const QString& url, int32_t status, const InternetHeaders& headers,
                      const QByteArray& content);
    void ReceiveProgress(DelegateHTTPSocket&, qint64 received, qint64 total, const QByteArray& data);
    bool SendProgress(DelegateHTTPSocket&, qint64 sent, qint64 left);

    UpdateHTTPHandler& mHTTP;
    DelegateHTTPSocket mSocket;
};
