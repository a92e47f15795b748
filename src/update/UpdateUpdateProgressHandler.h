#pragma once

#include "diagnostics/DelegateHTTPSocket.h"
#include "platform/FolderItem.h"

#include <QString>

#include <cstdint>
#include <memory>

// The handler's own object for one download: null for a new download, then whatever StartDownload returned.
using UpdateProgressObject = std::shared_ptr<void>;

// Whoever shows a download's progress and finishes it. StartDownload comes first; its result is passed back
// unchanged to every later ReceiveProgress and to the one DownloadComplete that ends the download.
class UpdateUpdateProgressHandler {
public:
    virtual ~UpdateUpdateProgressHandler() = default;

    // Headers may be empty and file nil (the update check passes status 200 with neither).
    virtual void DownloadComplete(const UpdateProgressObject& object, const QString& url, int32_t status,
                                  const InternetHeaders& headers, const FolderItem& file) = 0;
    // Bytes received so far, total bytes (-1 when the server did not say), the bytes just received.
    virtual void ReceiveProgress(const UpdateProgressObject& object, qint64 received, qint64 total,
                                 const QByteArray& data) = 0;
    virtual UpdateProgressObject StartDownload(const UpdateProgressObject& object, const QString& url) = 0;
};
