#pragma once

#include "update/UpdateHTTP.h"
#include "update/UpdateHTTPHandler.h"
#include "update/UpdateUpdateProgressHandler.h"
#include "update/widgets/UpdateServices.h"

#include <QPointer>

#include <memory>

class ProgressWindow;

// The download handler of the update check: StartDownload fetches the accepted update archive into the
// download folder behind a "Downloading <name>" progress window and returns once the transfer is over;
// DownloadComplete then asks "Quit Velmora and update to the latest version now?" and, on "Quit and Update",
// records the archive under "TemporaryFileURLs" (the next start deletes it), unpacks it into its folder,
// and, when the archive held the installer package of the same name (".deb"), records the package too,
// hands it to the system and quits. Only "http:" addresses are fetched; an https address goes to the browser,
// and any other address is refused (StartDownload raises), since the system would open it with anything.
//
// Only a transfer of this object that ended with status 200 is offered for installation: a failed,
// refused or cancelled transfer leaves no file behind, and an older file of the same name is never taken.
// A transfer that failed, an archive that would unpack past its bounds (UpdateArchive::Unpack) and an archive
// without its package end in a message saying why; Velmora keeps running. Cancel ends silently.
class DownloadUpdateProgress final : public UpdateUpdateProgressHandler, public UpdateHTTPHandler {
public:
    explicit DownloadUpdateProgress(UpdateServices services = UpdateServices::Program());
    ~DownloadUpdateProgress() override;
    DownloadUpdateProgress(const DownloadUpdateProgress&) = delete;
    DownloadUpdateProgress& operator=(const DownloadUpdateProgress&) = delete;

    // Returns object unchanged, after the download has ended, failed or been cancelled.
    UpdateProgressObject StartDownload(const UpdateProgressObject& object, const QString& url) override;
    // Only the status is used; the file is the one this object downloaded.
    void DownloadComplete(const UpdateProgressObject& object, const QString& url, int32_t status,
                          const InternetHeaders& headers, const FolderItem& file) override;
    void ReceiveProgress(const UpdateProgressObject& object, qint64 received, qint64 total,
                         const QByteArray& data) override;

    // The download's socket.
    bool HTTPAuthenticationRequired(const InternetHeaders& headers, QString& user,
                                    QString& password) override;
    void HTTPConnected() override;
    void HTTPDownloadComplete(const QString& url, int32_t status, const InternetHeaders& headers,
                              const FolderItem& file) override;
    void HTTPError(int32_t code) override;
    void HTTPHeadersReceived(const InternetHeaders& headers, int32_t status) override;
    void HTTPPageReceived(const QString& url, int32_t status, const InternetHeaders& headers,
                          const QByteArray& content) override;
    void HTTPReceiveProgress(qint64 received, qint64 total, const QByteArray& data) override;
    bool HTTPSendProgress(qint64 sent, qint64 left) override;

    // The "TemporaryFileURLs" key of the product section.
    static inline const QString kTemporaryFileURLs = QStringLiteral("TemporaryFileURLs");

private:
    void download(const QString& url);
    void transferEnded();
    void deleteDownloadFile() const;
    bool askToInstall() const;
    void install();
    static void recordTemporaryFile(const FolderItem& item);

    UpdateServices mServices;
    FolderItem downloadFile;
    QPointer<ProgressWindow> downloadProgress;
    std::unique_ptr<UpdateHTTP> mSocket;
    bool mTransferring = false;
    bool mConnected = false;  // the request of this object's transfer went out
    bool mDownloaded = false; // this object's transfer ended with status 200
    QString mFailure;         // why this object's transfer failed, for the user; empty when it did not
};
