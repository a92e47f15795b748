#include "update/widgets/UpdateHelper.h"

#include "diagnostics/widgets/SendReportWindow.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateReply.h"
#include "update/widgets/ProgressWindow.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

const QString kErrorMessage =
    QStringLiteral("An error occurred while checking for updates, please try again later.");

// The service's reply lists a few updates with their notes, a few kilobytes; one past this is no reply.
constexpr qint64 kLongestReply = 1024 * 1024;

// Yes is the action button; No, like closing the box, is the cancel button.
PromptQuestion yesNo(const QString& title, const QString& message) {
    return {PromptIcon::Question, title, message, {}, QStringLiteral("Yes"), QStringLiteral("No"), {}};
}

} // namespace

UpdateHelper::UpdateHelper(const QString& updateURL, const QString& productName, UpdateServices services)
    : mPlatform(SendReportWindow::PlatformText()), mProductName(productName), mUpdateURL(updateURL),
      mVersion(VersionText(CommonConsts::BuildVersion())), mServices(std::move(services)) {
    // Registered here, before CheckForUpdates first looks: the wait must see the request pending.
    DownloadUpdateInfo();
}

UpdateHelper::UpdateHelper(const FolderItem& file, const QString& productName, UpdateServices services)
    : mProductName(productName), mServices(std::move(services)) {
    QFile reply(file.AbsolutePath());
    mUpdateResponse = reply.open(QIODevice::ReadOnly) ? reply.readAll() : QByteArray();
}

// Dropping the socket drops a request still in flight without any event.
UpdateHelper::~UpdateHelper() = default;

QString UpdateHelper::VersionText(const VersionFields& version) {
    return QStringLiteral("%1.%2.%3.%4.%5")
        .arg(version.MajorVersion)
        .arg(version.MinorVersion)
        .arg(version.BugVersion)
        .arg(version.StageCode)
        .arg(version.NonReleaseVersion);
}

void UpdateHelper::DownloadUpdateInfo() {
    const QList<QPair<QString, QString>> fields = {{QStringLiteral("product"), mProductName},
                                                   {QStringLiteral("version"), mVersion},
                                                   {QStringLiteral("platform"), mPlatform},
                                                   {QStringLiteral("base64Descr"), QStringLiteral("yes")}};
    const UpdateProxyInformation proxy = mServices.proxy();
    if (!UpdateAddresses::IsHttp(mUpdateURL)) {
        return;
    }
    mDownloadStates.emplace_back(this, mUpdateURL);
    mUpdateHTTP = std::make_unique<UpdateHTTP>(*this);
    if (proxy.httpProxyEnabled) {
        mUpdateHTTP->Socket().SetHTTPProxy(proxy.httpProxyAddress, proxy.httpProxyPort);
    }
    mUpdateHTTP->Socket().Get(mUpdateURL + QLatin1Char('?') +
                              QString::fromLatin1(DelegateHTTPSocket::EncodeForm(fields)));
}

void UpdateHelper::CheckForUpdates(UpdateUpdateProgressHandler* handler) {
    ProgressWindow window;
    window.SetText(QStringLiteral("Waiting for server..."));
    if (!mUpdateURL.isEmpty()) {
        log(QStringLiteral("Connecting to ") + mUpdateURL);
        DownloadWait(window);
    }
    if (window.cancelled) {
        // Cancel is silent; nothing of a partial reply is used.
        if (mUpdateHTTP) {
            mUpdateHTTP->Socket().Abort();
        }
        return;
    }
    offerUpdates(handler);
}

// The socket's events arrive while this waits; the end of the request (requestEnded) ends the wait. The
// window shows only once the wait has taken its time, and it is this window, not whatever is in front, that
// the end of the request hides.
void UpdateHelper::DownloadWait(ProgressWindow& window) {
    if (mDownloadStates.empty()) {
        return;
    }
    QEventLoop loop;
    QTimer showWindow;
    showWindow.setSingleShot(true);
    QObject::connect(&showWindow, &QTimer::timeout, &loop, QtBoundary::Slot([&loop] { loop.exit(1); }));
    showWindow.start(mServices.showWaitWindowAfter);
    mWaitLoop = &loop;
    const bool waitedLong = loop.exec() == 1;
    mWaitLoop = nullptr;
    if (waitedLong && !mDownloadStates.empty()) {
        mWaitWindow = &window;
        window.ShowModal();
        mWaitWindow = nullptr;
    }
}

void UpdateHelper::offerUpdates(UpdateUpdateProgressHandler* handler) {
    try {
        log(QStringLiteral("Reading response"));
        const std::vector<UpdateUpdateEntry> entries =
            UpdateReply::Read(mUpdateResponse, [this](const QString& line) { log(line); });
        if (entries.empty()) {
            Prompter::current().message(QStringLiteral("There are no updates available."));
            return;
        }
        PromptQuestion question;
        if (entries.size() == 1) {
            QString message = QStringLiteral("There is an update available, do you want to download it now?");
            if (!entries.front().description.isEmpty()) {
                message += QStringLiteral("\n\n") + entries.front().description;
            }
            question = yesNo(QStringLiteral("Update available"), message);
        } else {
            question =
                yesNo(QStringLiteral("Updates available"),
                      QStringLiteral("There are updates available, do you want to download them now?"));
        }
        if (Prompter::current().ask(question) == PromptChoice::Action) {
            DoUpdateNow(entries, handler);
        }
    } catch (const std::exception&) {
        // The download handler quits by asking the application, not by raising: after a quit request it
        // returns normally, so no error message ever shows while the installer opens.
        Prompter::current().message(kErrorMessage);
    }
}

// With several offered updates the last one in the reply is taken.
void UpdateHelper::DoUpdateNow(const std::vector<UpdateUpdateEntry>& entries,
                               UpdateUpdateProgressHandler* handler) {
    const QString url = entries.back().updateURL;
    if (!handler) {
        mServices.openUrl(UpdateAddresses::WebPage(url));
        return;
    }
    const UpdateProgressObject object = handler->StartDownload(nullptr, url);
    handler->DownloadComplete(object, url, 200, {}, {});
}

void UpdateHelper::requestEnded(int32_t status, const InternetHeaders& headers) {
    HTTPDownloadComplete(mUpdateURL, status, headers, {});
    if (mWaitLoop) {
        mWaitLoop->exit(0);
    }
    if (mWaitWindow) {
        mWaitWindow->hide();
    }
}

void UpdateHelper::log(const QString& line) const {
    if (mServices.log) {
        mServices.log(line);
    }
}

bool UpdateHelper::HTTPAuthenticationRequired(const InternetHeaders&, QString&, QString&) {
    return false;
}

void UpdateHelper::HTTPConnected() {
    if (!mDownloadStates.empty() && mDownloadStates.back().mReceiveProgress) {
        UpdateDownloadState& state = mDownloadStates.back();
        state.mUpdateProgressObj =
            state.mReceiveProgress->StartDownload(state.mUpdateProgressObj, state.mURL);
    }
}

void UpdateHelper::HTTPDownloadComplete(const QString& url, int32_t status, const InternetHeaders& headers,
                                        const FolderItem& file) {
    if (mDownloadStates.empty()) {
        return;
    }
    UpdateDownloadState state = std::move(mDownloadStates.back());
    mDownloadStates.pop_back();
    if (state.mReceiveProgress) {
        state.mReceiveProgress->DownloadComplete(state.mUpdateProgressObj, url, status, headers, file);
    }
}

// A request that got no whole answer ends too. What had arrived of a reply that broke off is no reply: even
// when it happens to read as XML, offering from it would report a failure as an answer.
void UpdateHelper::HTTPError(int32_t) {
    mUpdateResponse = "N/A";
    requestEnded(0, {});
}

void UpdateHelper::HTTPHeadersReceived(const InternetHeaders&, int32_t) {}

void UpdateHelper::HTTPPageReceived(const QString&, int32_t status, const InternetHeaders& headers,
                                    const QByteArray& content) {
    mUpdateResponse = content;
    requestEnded(status, headers);
}

// A reply too long to be real is not read to its end, let alone held: it ends as one that broke off.
void UpdateHelper::HTTPReceiveProgress(qint64 received, qint64 total, const QByteArray& data) {
    if (received > kLongestReply) {
        mUpdateHTTP->Socket().Abort();
        return;
    }
    if (!mDownloadStates.empty() && mDownloadStates.back().mReceiveProgress) {
        const UpdateDownloadState& state = mDownloadStates.back();
        state.mReceiveProgress->ReceiveProgress(state.mUpdateProgressObj, received, total, data);
    }
}

bool UpdateHelper::HTTPSendProgress(qint64, qint64) {
    return false;
}

void UpdateHelper::DownloadComplete(const UpdateProgressObject&, const QString&, int32_t,
                                    const InternetHeaders&, const FolderItem&) {}

void UpdateHelper::ReceiveProgress(const UpdateProgressObject&, qint64, qint64, const QByteArray& data) {
    mUpdateResponse += data;
}

UpdateProgressObject UpdateHelper::StartDownload(const UpdateProgressObject& object, const QString&) {
    mUpdateResponse.clear();
    return object;
}
