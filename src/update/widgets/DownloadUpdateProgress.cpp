/*
 * Downloads an accepted update archive behind a modal progress window and installs it once the
 * user agrees. StartDownload sets downloadFile and downloadProgress, then download() starts the
 * socket and blocks in the window's modal loop. Meanwhile the socket's callbacks set mDownloaded,
 * mConnected and mFailure, delete a partial file, and hide the window through transferEnded.
 * DownloadComplete, called after StartDownload has returned, reads those fields to choose a
 * failure message, silence, or install(). install() records the archive and then the package as
 * temporary files, unpacks the archive, and hands the package to the system.
 */
#include "update/widgets/DownloadUpdateProgress.h"

#include "app/PrefsStore.h"
#include "core/PrefsSource.h"
#include "platform/Prompter.h"
#include "platform/RuntimeException.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateArchive.h"
#include "update/UpdateFileNames.h"
#include "update/widgets/ProgressWindow.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <limits>

namespace {

// Chosen by HTTPError when the socket failed before HTTPConnected, so no request went out.
const QString kNotReached =
    QStringLiteral("The update could not be downloaded: the update server could not be "
                   "reached. Please check the network connection and try again later.");
// Chosen by HTTPError when the socket failed after HTTPConnected.
const QString kBrokeOff =
    QStringLiteral("The update could not be downloaded: the connection broke off before the "
                   "download was complete. Please try again later.");

QString refusedMessage(int32_t status) {
    return QStringLiteral("The update could not be downloaded: the server answered with error %1. Please try "
                          "again later.")
        .arg(status);
}

QString noPackageMessage(const FolderItem& package) {
    return QStringLiteral(
               "The downloaded update does not contain its installer package \"%1\", so it cannot be "
               "installed. Please try again later.")
        .arg(package.Name());
}

// Called only when the outcome is not Unpacked; every outcome other than LargerThanFreeSpace gets
// the size message.
QString notUnpackedMessage(UpdateArchive::Outcome outcome, const FolderItem& folder) {
    if (outcome == UpdateArchive::Outcome::LargerThanFreeSpace) {
        return QStringLiteral("The update could not be unpacked: there is not enough free space on the disk "
                              "for it (in \"%1\"). Please make room and try again.")
            .arg(folder.AbsolutePath());
    }
    return QStringLiteral("The update could not be unpacked: it unpacks to far more than any update, so it "
                          "cannot be installed. Please try again later.");
}

// The window takes int32_t. A total of -1 becomes 0, which shows as a busy bar. A total of
// 3,000,000,000 is capped at 2147483647, so 1,000,000,000 received shows as about 47%.
int32_t progressNumber(qint64 bytes) {
    return static_cast<int32_t>(std::clamp<qint64>(bytes, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

DownloadUpdateProgress::DownloadUpdateProgress(UpdateServices services) : mServices(std::move(services)) {}

// Dropping the socket drops a transfer still in flight without any event.
DownloadUpdateProgress::~DownloadUpdateProgress() = default;

UpdateProgressObject DownloadUpdateProgress::StartDownload(const UpdateProgressObject& object,
                                                           const QString& url) {
    // An address that is not http is only passed to openUrl: nothing is downloaded and no window
    // shows.
    if (!UpdateAddresses::IsHttp(url)) {
        mServices.openUrl(UpdateAddresses::WebPage(url));
        return object;
    }
    const QString name = UpdateFileNames::DownloadFileName(url);
    // downloadProgress is a QPointer, so it also becomes null if an exception unwinds this frame
    // and destroys the window.
    ProgressWindow window;
    downloadProgress = &window;
    window.SetText(QStringLiteral("Downloading ") + name);
    // The bar stays busy until the first progress report gives a total.
    window.SetProgressMaximum(0);
    if (!QDir().mkpath(mServices.downloadFolder.AbsolutePath())) {
        throw IOException(QStringLiteral("The download folder cannot be made: ") +
                          mServices.downloadFolder.AbsolutePath());
    }
    // The name comes from the URL, so a later download of the same address reuses the same path.
    downloadFile = mServices.downloadFolder.Child(name);
    // Blocks until the transfer has ended or been cancelled.
    download(url);
    downloadProgress = nullptr;
    return object;
}

// Runs the transfer behind the modal window; its end hides the window, and Cancel stops it.
void DownloadUpdateProgress::download(const QString& url) {
    const UpdateProxyInformation proxy = mServices.proxy();
    // The new socket replaces any earlier one and reports to this object's HTTP methods.
    mSocket = std::make_unique<UpdateHTTP>(*this);
    if (proxy.httpProxyEnabled) {
        mSocket->Socket().SetHTTPProxy(proxy.httpProxyAddress, proxy.httpProxyPort);
    }
    // The flags are reset before Get. If the socket ends the transfer during Get, transferEnded
    // has already cleared mTransferring, and the modal window is skipped.
    mDownloaded = false;
    mConnected = false;
    mFailure.clear();
    mTransferring = true;
    mSocket->Socket().Get(url, downloadFile);
    if (mTransferring) {
        downloadProgress->ShowModal();
    }
    // Still transferring after the modal loop means the window was closed by Cancel, not by
    // transferEnded. The file is deleted here whether or not Abort reports back.
    if (mTransferring) {
        // Cancelled: the aborted transfer ends in an error, which deletes the partial file.
        mSocket->Socket().Abort();
        mTransferring = false;
        deleteDownloadFile();
    }
}

// Both the completion and the error callbacks end here; hiding the window ends its modal loop in
// download().
void DownloadUpdateProgress::transferEnded() {
    mTransferring = false;
    if (downloadProgress) {
        downloadProgress->hide();
    }
}

void DownloadUpdateProgress::deleteDownloadFile() const {
    // downloadFile stays null until StartDownload is first called with an http address.
    if (!downloadFile.IsNull()) {
        QFile::remove(downloadFile.AbsolutePath());
    }
}

void DownloadUpdateProgress::DownloadComplete(const UpdateProgressObject&, const QString&, int32_t status,
                                              const InternetHeaders&, const FolderItem&) {
    // Any status but 200 is ignored; the result comes from this object's own fields.
    if (status != 200) {
        return;
    }
    // Reports a failure recorded by HTTPError or HTTPDownloadComplete once the window has closed.
    // Cancel leaves mFailure empty and so falls through to the silent return.
    if (!mFailure.isEmpty()) {
        Prompter::current().message(mFailure);
        return;
    }
    if (!mDownloaded || !downloadFile.Exists()) {
        return; // cancelled, or shown in the browser
    }
    // Declining deletes the archive so it is not left in the download folder.
    if (!askToInstall()) {
        deleteDownloadFile();
        return;
    }
    install();
}

bool DownloadUpdateProgress::askToInstall() const {
    PromptQuestion question;
    question.icon = PromptIcon::Question;
    question.message = QStringLiteral("Update Velmora");
    question.explanation = QStringLiteral("Quit Velmora and update to the latest version now?");
    question.actionButton = QStringLiteral("Quit and Update");
    question.cancelButton = QStringLiteral("Cancel");
    return Prompter::current().ask(question) == PromptChoice::Action;
}

// The archive is recorded before it is unpacked, so the next start deletes it whatever unpacking does.
void DownloadUpdateProgress::install() {
    recordTemporaryFile(downloadFile);
    const FolderItem folder = downloadFile.Parent();
    // The archive unpacks beside itself, bounded by the free space of its folder.
    const UpdateArchive::Outcome unpacked =
        UpdateArchive::Unpack(downloadFile, folder, mServices.freeSpace(folder));
    if (unpacked != UpdateArchive::Outcome::Unpacked) {
        Prompter::current().message(notUnpackedMessage(unpacked, folder));
        return;
    }
    const FolderItem package = UpdateFileNames::PackageFile(downloadFile);
    // An archive named like its package is no package of its own.
    if (!package.Exists() || package.AbsolutePath() == downloadFile.AbsolutePath()) {
        Prompter::current().message(noPackageMessage(package));
        return;
    }
    // Recorded so the next start removes the package too, before openUrl hands it to the system
    // and the program quits.
    recordTemporaryFile(package);
    mServices.openUrl(QUrl::fromLocalFile(package.AbsolutePath()));
    mServices.quit();
}

// Entries are keyed by the dictionary's current count as decimal text: an empty dictionary gets
// "0", then "1", and so on. A new dictionary is stored in the product section before it is filled.
void DownloadUpdateProgress::recordTemporaryFile(const FolderItem& item) {
    const DictionaryPtr product = PrefsSource::instance().GetPrefsFor(PrefsStore::kProductSection);
    DictionaryPtr files = product->Lookup(kTemporaryFileURLs).toDictionary();
    if (!files) {
        files = Dictionary::Create();
        product->SetValue(kTemporaryFileURLs, files);
    }
    files->SetValue(QString::number(files->Count()), item.URLPath());
}

void DownloadUpdateProgress::ReceiveProgress(const UpdateProgressObject&, qint64 received, qint64 total,
                                             const QByteArray& data) {
    // Uses the same bar update as the socket's own progress.
    HTTPReceiveProgress(received, total, data);
}

bool DownloadUpdateProgress::HTTPAuthenticationRequired(const InternetHeaders&, QString&, QString&) {
    return false;
}

// The request has gone out: a failure from here on broke the transfer off.
void DownloadUpdateProgress::HTTPConnected() {
    mConnected = true;
}

void DownloadUpdateProgress::HTTPDownloadComplete(const QString&, int32_t status, const InternetHeaders&,
                                                  const FolderItem&) {
    // Only status 200 counts as downloaded. For example, 404 records the refused message with 404
    // and deletes the file.
    mDownloaded = status == 200;
    if (!mDownloaded) {
        mFailure = refusedMessage(status);
        deleteDownloadFile();
    }
    transferEnded();
}

// Cancel aborts the transfer, which ends here too: the user's own choice needs no message.
void DownloadUpdateProgress::HTTPError(int32_t code) {
    mDownloaded = false;
    // A cancelled transfer leaves mFailure empty, so DownloadComplete stays silent.
    if (code != DelegateHTTPSocket::kCancelled) {
        mFailure = mConnected ? kBrokeOff : kNotReached;
    }
    deleteDownloadFile();
    transferEnded();
}

void DownloadUpdateProgress::HTTPHeadersReceived(const InternetHeaders&, int32_t) {}

void DownloadUpdateProgress::HTTPPageReceived(const QString&, int32_t status, const InternetHeaders&,
                                              const QByteArray&) {
    // A non-200 page deletes the file; the flags are not changed here.
    if (status != 200) {
        deleteDownloadFile();
    }
}

// A total the server did not give (-1) keeps the bar busy.
void DownloadUpdateProgress::HTTPReceiveProgress(qint64 received, qint64 total, const QByteArray&) {
    // Null outside StartDownload, so late progress reaches no window.
    if (downloadProgress) {
        downloadProgress->SetProgressMaximum(progressNumber(total));
        downloadProgress->SetProgressValue(progressNumber(received));
    }
}

bool DownloadUpdateProgress::HTTPSendProgress(qint64, qint64) {
    return false;
}
