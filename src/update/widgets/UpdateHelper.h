#pragma once

#include "app/CommonConsts.h"
#include "update/UpdateDownloadState.h"
#include "update/UpdateHTTP.h"
#include "update/UpdateHTTPHandler.h"
#include "update/UpdateUpdateEntry.h"
#include "update/UpdateUpdateProgressHandler.h"
#include "update/widgets/UpdateServices.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class ProgressWindow;
class QEventLoop;

// One check of the maker's update service, made by Help > Check for updates...: the constructor sends the
// request at once; CheckForUpdates waits for the reply (behind a "Waiting for server..." progress window once
// the wait has taken 2 seconds; Cancel ends the check silently), then tells the user what the service offers
// and, on Yes, hands the last offered update to the download handler. The service decides what is offered:
// every entry of its reply counts. Everything runs on the main thread: the socket's events arrive through the
// event loops that the wait runs.
class UpdateHelper final : public UpdateHTTPHandler, public UpdateUpdateProgressHandler {
public:
    // Asks the service at updateURL (only "http:" addresses are asked; any other leaves the reply unread,
    // which the check reports as an error).
    UpdateHelper(const QString& updateURL, const QString& productName,
                 UpdateServices services = UpdateServices::Program());
    // Takes the reply from a text file instead of the service.
    UpdateHelper(const FolderItem& file, const QString& productName,
                 UpdateServices services = UpdateServices::Program());
    ~UpdateHelper() override;
    UpdateHelper(const UpdateHelper&) = delete;
    UpdateHelper& operator=(const UpdateHelper&) = delete;

    // Main thread. Returns when the check, and any download and hand-over that followed, are over. handler
    // null: an accepted update's web address goes to the browser (any other is reported as the error).
    void CheckForUpdates(UpdateUpdateProgressHandler* handler);

    // The five version numbers of the build joined by ".", the stage code included: "2.1.0.3.0".
    static QString VersionText(const VersionFields& version);

    // The service's socket.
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

    // The check is the handler of its own request: it collects the reply.
    void DownloadComplete(const UpdateProgressObject& object, const QString& url, int32_t status,
                          const InternetHeaders& headers, const FolderItem& file) override;
    void ReceiveProgress(const UpdateProgressObject& object, qint64 received, qint64 total,
                         const QByteArray& data) override;
    UpdateProgressObject StartDownload(const UpdateProgressObject& object, const QString& url) override;

private:
    void DownloadUpdateInfo();
    void DownloadWait(ProgressWindow& window);
    void offerUpdates(UpdateUpdateProgressHandler* handler);
    void DoUpdateNow(const std::vector<UpdateUpdateEntry>& entries, UpdateUpdateProgressHandler* handler);
    void requestEnded(int32_t status, const InternetHeaders& headers);
    void log(const QString& line) const;

    std::vector<UpdateDownloadState> mDownloadStates;
    QString mPlatform;
    QString mProductName;
    QByteArray mUpdateResponse = "N/A";
    std::unique_ptr<UpdateHTTP> mUpdateHTTP;
    QString mUpdateURL;
    QString mVersion;
    UpdateServices mServices;

    // The wait in progress: its event loop, then its window once shown.
    QEventLoop* mWaitLoop = nullptr;
    QPointer<ProgressWindow> mWaitWindow;
};
