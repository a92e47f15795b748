#pragma once

#include "diagnostics/DelegateHTTPSocket.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Receives every event of an UpdateHTTP, so an object can own a socket and react to it in its own methods.
// The arguments are those of DelegateHTTPSocket's delegates, without the socket.
class UpdateHTTPHandler {
public:
    virtual ~UpdateHTTPHandler() = default;

    // Response headers; user name and password to fill in; true to retry with them.
    virtual bool HTTPAuthenticationRequired(const InternetHeaders& headers, QString& user,
                                            QString& password) = 0;
    virtual void HTTPConnected() = 0;
    virtual void HTTPDownloadComplete(const QString& url, int32_t status, const InternetHeaders& headers,
                                      const FolderItem& file) = 0;
    virtual void HTTPError(int32_t code) = 0;
    virtual void HTTPHeadersReceived(const InternetHeaders& headers, int32_t status) = 0;
    virtual void HTTPPageReceived(const QString& url, int32_t status, const InternetHeaders& headers,
                                  const QByteArray& content) = 0;
    virtual void HTTPReceiveProgress(qint64 received, qint64 total, const QByteArray& data) = 0;
    // True stops the request.
    virtual bool HTTPSendProgress(qint64 sent, qint64 left) = 0;
};
