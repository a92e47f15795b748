/*
 * Acts as the host of the G-Tech Pro RR block exchange. The port's data and the single-shot timer
 * feed mExchange, and the exchange calls back through the host methods to send replies, set
 * timeouts, name files and report progress. The constructor reads the saved settings and starts
 * the port search. Run then asks CanShow, runs exec, and always ends with Event_Close. Finish
 * hides the dialog, which ends exec. Saved files are queued and read on a later event-loop turn,
 * and their session windows are shown only at the close. Year and month folders made for files are
 * recorded so that any left empty can be removed then.
 */
#include "download/widgets/GTPRRDownloadStatus.h"

#include "app/PrefsStore.h"
#include "core/FolderItemUtils.h"
#include "core/PrefsSource.h"
#include "core/SerialPortLister.h"
#include "core/widgets/LayoutCanvas.h"
#include "core/widgets/WindowExt.h"
#include "download/GTPRRSessionNaming.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "readers/gtechpro/GTPRRDatafile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The same section name is used by the preferences pane and by the opener's tab, so both edit what
// this window reads.
const QString kPrefsKey = QStringLiteral("GTechProRR");
const QString kPortKey = QStringLiteral("Port");
const QString kBaudrateKey = QStringLiteral("Baudrate");
const QString kFolderKey = QStringLiteral("GTPRRSavedFolder");
const QString kOrganizeKey = QStringLiteral("OrganizeFiles");
const QString kDownloading = QStringLiteral("Downloading...");
const QString kSettingsMissing =
    QStringLiteral("You must specify what serial port to use and where downloaded files will be stored!");

// Fetched anew on each call, so values saved in the preferences window while CanShow waits are
// seen afterwards.
DictionaryPtr section() {
    return PrefsSource::instance().GetPrefsFor(kPrefsKey);
}

QString portOf(Dictionary& prefs) {
    return PrefsStore::TextValue(prefs, kPortKey).value_or(QString());
}

// The settings count as missing without a port, a speed or an existing save folder.
bool settingsMissing(Dictionary& prefs) {
    // A folder that is set but no longer exists also counts as missing.
    const FolderItem folder = PrefsStore::FolderValue(prefs, kFolderKey);
    return portOf(prefs).isEmpty() || !PrefsStore::TextValue(prefs, kBaudrateKey) || folder.IsNull() ||
           !folder.Exists();
}

} // namespace

// The window lives on the stack; Event_Close runs even when it was never shown, so files already
// saved are still opened.
void GTPRRDownloadStatus::Run(Services services) {
    GTPRRDownloadStatus window(std::move(services));
    // The port search runs while the preferences window is open, so a failed port open may have
    // finished the download before exec.
    if (window.CanShow() && !window.HasFinished()) {
        window.exec();
    }
    window.Event_Close();
}

// mExchange is built from *this and *mFileSaver, so mFileSaver must be declared before mExchange
// for the saver to exist at that point.
GTPRRDownloadStatus::GTPRRDownloadStatus(Services services, QWidget* parent)
    : QDialog(parent), mServices(std::move(services)), mFileSaver(std::make_unique<GTPRRDatafile>()),
      mExchange(*this, *mFileSaver), mDownloadPort(mServices.makeLink()) {
    setWindowTitle(QStringLiteral("GTechPro RR"));
    resize(480, 128);
    WindowExt::MakeModalWindow(this, false);
    CreateControls();
    connect(mDownloadPort.get(), &SerialLink::dataAvailable, this,
            QtBoundary::Slot([this] { DownloadPort_DataAvailable(); }));
    connect(mTimeoutTimer, &QTimer::timeout, this, QtBoundary::Slot([this] { TimeoutTimer_Action(); }));
    connect(mCancelButton, &QPushButton::clicked, this, QtBoundary::Slot([this] { CancelNow(); }));
    // A range of 0 to 0 makes the bar a busy indicator until a session announces its block count.
    mDownloadProgress->setRange(0, 0);
    mStatusText->setText(QStringLiteral("Waiting for serial port..."));
    // Settings are read before the timer starts, so the first port search uses the saved port and
    // speed.
    ReadSettings();
    ResetTimeout(kPortSearchInterval);
}

GTPRRDownloadStatus::~GTPRRDownloadStatus() {
    mExchange.Stop();
}

void GTPRRDownloadStatus::CreateControls() {
    mSessionCountAndButtonLayout = new LayoutCanvas(this);
    mSessionCountAndButtonLayout->setGeometry(16, 84, 448, 28);
    // Controls inside a group are placed in window terms, less the group's corner.
    mCancelButton = new QPushButton(QStringLiteral("&Cancel"), mSessionCountAndButtonLayout);
    mCancelButton->setGeometry(380 - 16, 88 - 84, 80, 20);
    mCancelButton->setAutoDefault(false); // Return must not end a download
    // Hidden until SessionAnnounced gives it a non-empty label.
    mSessionsRemainingText = new QLabel(QStringLiteral("# Sessions remaining"), mSessionCountAndButtonLayout);
    mSessionsRemainingText->setGeometry(20 - 16, 88 - 84, 322, 20);
    mSessionsRemainingText->hide();
    mStatusLayout = new LayoutCanvas(this);
    mStatusLayout->setGeometry(16, 10, 448, 28);
    mStatusLabel = new QLabel(QStringLiteral("Status:"), mStatusLayout);
    mStatusLabel->setGeometry(20 - 16, 14 - 10, 49, 20);
    mStatusText = new QLabel(QStringLiteral("Waiting..."), mStatusLayout);
    mStatusText->setGeometry(81 - 16, 14 - 10, 379, 20);
    mDownloadProgress = new QProgressBar(this);
    mDownloadProgress->setGeometry(20, 46, 440, 20);
    mDownloadProgress->setRange(0, 100);
    mDownloadProgress->setValue(0);
    mDownloadProgress->setTextVisible(false);
    mTimeoutTimer = new QTimer(this);
    // Single-shot: each ResetTimeout restarts it, and it fires at most once per start.
    mTimeoutTimer->setSingleShot(true);
}

void GTPRRDownloadStatus::ReadSettings() {
    const DictionaryPtr prefs = section();
    // A missing key leaves files unorganized.
    mKeepFilesOrganized = prefs->HasKey(kOrganizeKey) && prefs->Value(kOrganizeKey).toBoolean();
    mPortName = portOf(*prefs);
    // An unrecognised speed text keeps mBaudRate, which is kDefaultBaudRate at this point.
    mBaudRate = BaudRateOf(PrefsStore::TextValue(*prefs, kBaudrateKey).value_or(QString()), mBaudRate);
    mDownloadFolder = PrefsStore::FolderValue(*prefs, kFolderKey);
}

int32_t GTPRRDownloadStatus::BaudRateOf(const QString& text, int32_t current) {
    static const std::pair<const char*, int32_t> kRates[] = {
        {"115,200", 115200}, {"57,600", 57600}, {"38,400", 38400}, {"19,200", 19200}};
    for (const auto& [rateText, rate] : kRates) {
        // The match is on the grouped text: "57,600" gives 57600, while "57600" returns current.
        if (text.compare(QLatin1String(rateText), Qt::CaseInsensitive) == 0) {
            return rate;
        }
    }
    return current;
}

QString GTPRRDownloadStatus::SessionsRemainingLabel(int32_t sessionsRemaining) {
    // The count includes the session being downloaded, so 5 gives "4 sessions remaining", 2 gives
    // the singular, and 1 or less gives an empty label that hides the text.
    if (sessionsRemaining >= 3) {
        return QStringLiteral("%1 sessions remaining").arg(sessionsRemaining - 1);
    }
    if (sessionsRemaining == 2) {
        return QStringLiteral("1 session remaining");
    }
    return {};
}

bool GTPRRDownloadStatus::CanShow() {
    if (!settingsMissing(*section())) {
        // mDownloadFolder here is the one read by the constructor.
        return !mDownloadFolder.IsNull() && !mPortFailed;
    }
    Prompter::current().message(kSettingsMissing);
    if (mServices.runPreferences) {
        // This blocks until the preferences window closes, while the timer may still search for
        // the old port.
        mServices.runPreferences();
    }
    if (mPortFailed) {
        return false;
    }
    // What the preferences window accepts is enough: a missing or unknown speed is the usual one, and a
    // save folder that does not exist yet is made.
    const DictionaryPtr prefs = section();
    const QString port = portOf(*prefs);
    const FolderItem folder = PrefsStore::FolderValue(*prefs, kFolderKey);
    // Both the cancel and the message are needed: CancelNow stops the exchange the constructor
    // started.
    if (port.isEmpty() || folder.IsNull()) {
        CancelNow();
        Prompter::current().message(kSettingsMissing);
        return false;
    }
    if (!folder.Exists()) {
        // Any failure of mkpath is caught by the IsFolder test below.
        QDir().mkpath(folder.AbsolutePath());
    }
    if (!folder.IsFolder()) {
        CancelNow();
        Prompter::current().message(
            QStringLiteral("The folder \"%1\" for downloaded sessions could not be created, so nothing was "
                           "downloaded.")
                .arg(folder.AbsolutePath()));
        return false;
    }
    mPortName = port;
    // An unknown speed here falls back to kDefaultBaudRate, not to the value read in the
    // constructor.
    mBaudRate = BaudRateOf(PrefsStore::TextValue(*prefs, kBaudrateKey).value_or(QString()), kDefaultBaudRate);
    mDownloadFolder = folder;
    return true;
}

void GTPRRDownloadStatus::TimeoutTimer_Action() {
    // One timer serves two roles: before the port opens it is the port search, and afterwards it
    // is the exchange's reply timeout.
    if (mPortOpened) {
        mExchange.ReplyTimedOut();
        return;
    }
    // After a cancel or failure the search is not rescheduled.
    if (mFinished) {
        return;
    }
    SetupSerialPort();
    // A port not listed yet leaves both flags unset, so the search repeats every
    // kPortSearchInterval.
    if (!mPortOpened && !mPortFailed) {
        ResetTimeout(kPortSearchInterval);
    }
}

// Opening the port asks the logger once; the second '-' that used to follow made the logger send its
// start block twice.
void GTPRRDownloadStatus::SetupSerialPort() {
    // The list is taken afresh on each search, and names match case-insensitively.
    for (const QString& name : SerialPortLister::instance().portNames()) {
        if (name.compare(mPortName, Qt::CaseInsensitive) != 0) {
            continue;
        }
        SerialLinkSettings settings;
        settings.portName = name;
        settings.baudRate = mBaudRate;
        // A failed open is final: mPortFailed stops both the search and CanShow.
        if (mDownloadPort->open(settings)) {
            mPortOpened = true;
            mDownloadProgress->setRange(0, 0);
            mStatusText->setText(QStringLiteral("Waiting for GTechPro..."));
            // The exchange is told of the port only once it is open, so it sends nothing before
            // then.
            mExchange.PortOpened();
        } else {
            mPortFailed = true;
            Finish();
            ShowMessageLater(QStringLiteral("Unable to open the serial port to connect to the GTechPro RR."));
        }
        return;
    }
}

void GTPRRDownloadStatus::DownloadPort_DataAvailable() {
    // Bytes reach the exchange in whatever chunks the port delivers.
    mExchange.DataAvailable(mDownloadPort->readAll());
}

void GTPRRDownloadStatus::CancelNow() {
    // The exchange is stopped before hiding, so no further host calls arrive once the window is
    // hidden.
    mExchange.Stop();
    Finish();
}

void GTPRRDownloadStatus::reject() {
    // QDialog::reject is not called; the hide in Finish ends exec instead.
    CancelNow();
}

void GTPRRDownloadStatus::Finish() {
    mFinished = true;
    mTimeoutTimer->stop();
    // Hiding a dialog that is running exec ends its event loop, so Run continues to Event_Close.
    hide();
}

void GTPRRDownloadStatus::Event_Close() {
    // The second and later calls do nothing.
    if (std::exchange(mClosed, true)) {
        return;
    }
    mExchange.Stop();
    mTimeoutTimer->stop();
    if (mPortOpened) {
        mDownloadPort->close();
    }
    // Folders are removed first, while files still queued are read after.
    RemoveEmptyFoldersMade();
    // Files whose zero-delay read has not run yet are read here.
    OpenFinishedFiles();
    std::vector<LoadedSession> sessions;
    // Swapped out, so the list is empty before any session window is opened.
    sessions.swap(mWindowsToShow);
    for (const LoadedSession& session : sessions) {
        if (mServices.showSession) {
            mServices.showSession(session);
        }
    }
}

// A cancelled or failed session's file is gone by now; the year and month folders made for it would be left
// empty. Only empty folders can be removed, so those holding a saved session (or anything else) stay.
void GTPRRDownloadStatus::RemoveEmptyFoldersMade() {
    // Longer paths first: a folder before the folder it is in.
    std::sort(mFoldersMade.begin(), mFoldersMade.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // rmdir fails on a non-empty folder. With "<root>/Y/M" and "<root>/Y" both made, M is tried
    // first, so Y can go too if M was empty. The list is emptied by the exchange.
    for (const QString& folder : std::exchange(mFoldersMade, {})) {
        QDir().rmdir(folder);
    }
}

// Files are read on the main thread, queued after the session that finished them: reading may show a
// reader's message, and session windows are made by the main thread only.
void GTPRRDownloadStatus::OpenFinishedFiles() {
    // Taken in queue order, so windows follow download order.
    while (!mFilesToOpen.empty()) {
        const FolderItem file = mFilesToOpen.front();
        mFilesToOpen.pop_front();
        std::unique_ptr<AccelData> data = mServices.readSession ? mServices.readSession(file) : nullptr;
        if (data) {
            mWindowsToShow.push_back({std::shared_ptr<AccelData>(std::move(data)), file});
        }
    }
    // The download ends once the last finished file has been read.
    if (mExchange.IsComplete() && !mFinished) {
        Finish();
    }
}

void GTPRRDownloadStatus::ShowMessageLater(const QString& text) {
    // Posted to the application rather than to the window, so the message still appears after Run
    // has returned and the window is gone.
    QTimer::singleShot(0, qApp, QtBoundary::Slot([text] { Prompter::current().message(text); }));
}

void GTPRRDownloadStatus::SendReply(char reply) {
    // A reply sent while the port is closed is dropped without error.
    if (mDownloadPort->isOpen()) {
        mDownloadPort->write(QByteArray(1, reply));
    }
}

void GTPRRDownloadStatus::ResetTimeout(int32_t milliseconds) {
    mTimeoutTimer->start(milliseconds);
}

void GTPRRDownloadStatus::ClearTimeout() {
    mTimeoutTimer->stop();
}

void GTPRRDownloadStatus::SessionStarted() {
    if (mStatusText->text().compare(kDownloading, Qt::CaseInsensitive) != 0) {
        mStatusText->setText(kDownloading);
    }
}

void GTPRRDownloadStatus::NameSessionFile(const QByteArray& headerBlock) {
    // A null folder means no save folder is set, so the user is asked for each file instead.
    if (mDownloadFolder.IsNull()) {
        // Only while CanShow is still asking for a folder: the save dialog opens once this handler returned.
        QTimer::singleShot(0, this,
                           QtBoundary::Slot([this, headerBlock] { AskForSessionFile(headerBlock); }));
        return;
    }
    UseSessionFile(GTPRRSessionNaming::FilePath(mDownloadFolder.AbsolutePath(), headerBlock,
                                                mKeepFilesOrganized, mFileSaver->GetExtension()));
}

void GTPRRDownloadStatus::AskForSessionFile(const QByteArray& headerBlock) {
    // The exchange may have been stopped between queuing and running.
    if (mExchange.IsStopped()) {
        return;
    }
    PromptFileRequest request;
    request.title = QStringLiteral("Save Downloaded Session");
    request.suggestedName = GTPRRSessionNaming::FileName(headerBlock, mFileSaver->GetExtension());
    request.filters = QStringList{QStringLiteral("GTechPro RR Datafile (*.grr)")};
    const QString path = Prompter::current().saveFile(request);
    if (path.isEmpty()) {
        // Declining the save dialog cancels the whole download, not just this session.
        CancelNow();
        return;
    }
    UseSessionFile(path);
}

// A path that cannot be made (a file where a folder belongs, a folder that cannot be created or written
// to) stops the download with a message rather than losing the session unnoticed.
void GTPRRDownloadStatus::UseSessionFile(const QString& path) {
    // Walks up from the file's folder to the first folder that exists, recording each missing one.
    // For "/d/Y/M/x.grr" with only /d present, this records "/d/Y/M" and then "/d/Y".
    for (QFileInfo folder(QFileInfo(path).absolutePath()); !folder.exists() && !folder.isRoot();
         folder.setFile(folder.absolutePath())) {
        mFoldersMade.append(folder.absoluteFilePath());
    }
    const FolderItem file = FolderItemUtils::SafeShellPathGetFolderItem(path);
    // The parent must exist and be writable by now, or the session cannot be stored.
    if (file.IsNull() || !QFileInfo(file.Parent().AbsolutePath()).isWritable()) {
        mExchange.Stop();
        Finish();
        ShowMessageLater(
            QStringLiteral("The downloaded session cannot be saved as \"%1\": its folder cannot be "
                           "created or written to. The download was stopped.")
                .arg(path));
        return;
    }
    // The exchange receives the file only after the checks, so it never writes to an unusable
    // path.
    mExchange.SessionFileNamed(file);
}

void GTPRRDownloadStatus::SessionAnnounced(int32_t sampleBlocks, int32_t sessionsRemaining) {
    const QString label = SessionsRemainingLabel(sessionsRemaining);
    mSessionsRemainingText->setText(label);
    mSessionsRemainingText->setVisible(!label.isEmpty());
    // For example, 200 sample blocks give a bar from 0 to 200.
    mDownloadProgress->setRange(0, sampleBlocks);
    mDownloadProgress->setValue(0);
}

void GTPRRDownloadStatus::SampleBlockReceived(int32_t received) {
    // A count beyond the announced total shows a full bar.
    mDownloadProgress->setValue(std::min(received, mDownloadProgress->maximum()));
}

void GTPRRDownloadStatus::SessionSaved(const FolderItem& file, int32_t) {
    // The bar turns back to a busy indicator until the next session is announced.
    mDownloadProgress->setRange(0, 0);
    mFilesToOpen.push_back(file);
    // The read is deferred so that it never runs inside the port's handler.
    QTimer::singleShot(0, this, QtBoundary::Slot([this] { OpenFinishedFiles(); }));
}

void GTPRRDownloadStatus::ExchangeFailed(const QString& message) {
    // The window hides before the message is queued.
    Finish();
    ShowMessageLater(message);
}
