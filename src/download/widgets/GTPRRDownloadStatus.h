#pragma once

#include "app/AppWindows.h"
#include "core/SerialLink.h"
#include "download/GTPRRBlockExchange.h"
#include "download/GTPRRExchangeHost.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class GTPRRDatafileIntf;
class LayoutCanvas;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The modal "GTechPro RR" window that downloads every session logged on a G-Tech Pro RR: it takes the port,
// speed and save folder from the "GTechProRR" preferences, looks for the port every second, runs the block
// exchange, saves each session as a ".grr" file (under year and month folders when asked), reads each
// finished file, and when it closes shows one session window per file read, in download order.
//
// The exchange starts in the constructor, before the window is shown: the port is looked for one second
// later, also while CanShow is still asking for settings. Nothing here blocks: dialogs that the exchange
// needs (the save dialog of a session without a save folder, messages) are queued, never opened from
// inside the port's or the timer's handler.
class GTPRRDownloadStatus final : public QDialog, private GTPRRExchangeHost {
    Q_OBJECT
public:
    struct Services {
        // A new, closed link to a port of the system.
        std::function<std::unique_ptr<SerialLink>()> makeLink = &SerialLink::createSystemLink;
        // Shows a new preferences window on the "GTechProRR" tab and returns once it has closed.
        std::function<void()> runPreferences;
        // The reader search on a finished file; null when no reader took it (a failed read was shown).
        std::function<std::unique_ptr<AccelData>(const FolderItem& file)> readSession;
        // Shows a session window for one downloaded session.
        std::function<void(const LoadedSession& session)> showSession;
    };

    static constexpr int32_t kDefaultBaudRate = 115200;
    // Milliseconds between looks for the configured port.
    static constexpr int32_t kPortSearchInterval = 1000;

    // Creates the window, asks CanShow, shows it modally when allowed, and closes it in every case.
    static void Run(Services services);

    explicit GTPRRDownloadStatus(Services services, QWidget* parent = nullptr);
    ~GTPRRDownloadStatus() override;

    // Whether the window may be shown: when settings are missing, says so and shows the preferences
    // window; a folder chosen there that does not exist yet is created.
    bool CanShow();
    // The download has ended (complete, cancelled or failed): there is nothing to show the window for.
    bool HasFinished() const { return mFinished; }
    // Stops the download: the current session's file is dropped, finished ones are kept; the window hides.
    void CancelNow();
    // Closes the port and shows the downloaded sessions' windows; once.
    void Event_Close();
    // The reply timer, or the port search before the port is open.
    void TimeoutTimer_Action();

    // The speed of a "Baudrate" text ("115,200", "57,600", "38,400", "19,200"); otherwise current.
    static int32_t BaudRateOf(const QString& text, int32_t current);
    // The sessions label for R sessions still to download, the current one included; empty when hidden.
    static QString SessionsRemainingLabel(int32_t sessionsRemaining);

    const QString& PortName() const { return mPortName; }
    int32_t BaudRate() const { return mBaudRate; }
    const FolderItem& DownloadFolder() const { return mDownloadFolder; }
    bool KeepFilesOrganized() const { return mKeepFilesOrganized; }

    LayoutCanvas* SessionCountAndButtonLayout() const { return mSessionCountAndButtonLayout; }
    QPushButton* CancelButton() const { return mCancelButton; }
    QLabel* SessionsRemainingText() const { return mSessionsRemainingText; }
    LayoutCanvas* StatusLayout() const { return mStatusLayout; }
    QLabel* StatusLabel() const { return mStatusLabel; }
    QLabel* StatusText() const { return mStatusText; }
    QProgressBar* DownloadProgress() const { return mDownloadProgress; }
    SerialLink& DownloadPort() const { return *mDownloadPort; }
    QTimer* TimeoutTimer() const { return mTimeoutTimer; }

    // Escape and the window's close cancel, as the Cancel button does.
    void reject() override;

private:
    void CreateControls();
    void ReadSettings();
    void SetupSerialPort();
    void DownloadPort_DataAvailable();
    void AskForSessionFile(const QByteArray& headerBlock);
    void UseSessionFile(const QString& path);
    void OpenFinishedFiles();
    void RemoveEmptyFoldersMade();
    void Finish();
    static void ShowMessageLater(const QString& text);

    // The exchange's host.
    void SendReply(char reply) override;
    void ResetTimeout(int32_t milliseconds) override;
    void ClearTimeout() override;
    void SessionStarted() override;
    void NameSessionFile(const QByteArray& headerBlock) override;
    void SessionAnnounced(int32_t sampleBlocks, int32_t sessionsRemaining) override;
    void SampleBlockReceived(int32_t received) override;
    void SessionSaved(const FolderItem& file, int32_t sessionsRemaining) override;
    void ExchangeFailed(const QString& message) override;

    Services mServices;
    std::unique_ptr<GTPRRDatafileIntf> mFileSaver;
    GTPRRBlockExchange mExchange;
    std::unique_ptr<SerialLink> mDownloadPort;
    QString mPortName;
    int32_t mBaudRate = kDefaultBaudRate;
    FolderItem mDownloadFolder;
    bool mKeepFilesOrganized = false;
    bool mPortOpened = false;
    bool mPortFailed = false;
    bool mFinished = false;
    bool mClosed = false;
    QStringList mFoldersMade; // for sessions' files: removed at the close when nothing was saved in them
    std::deque<FolderItem> mFilesToOpen;
    std::vector<LoadedSession> mWindowsToShow;

    LayoutCanvas* mSessionCountAndButtonLayout = nullptr;
    QPushButton* mCancelButton = nullptr;
    QLabel* mSessionsRemainingText = nullptr;
    LayoutCanvas* mStatusLayout = nullptr;
    QLabel* mStatusLabel = nullptr;
    QLabel* mStatusText = nullptr;
    QProgressBar* mDownloadProgress = nullptr;
    QTimer* mTimeoutTimer = nullptr;
};
