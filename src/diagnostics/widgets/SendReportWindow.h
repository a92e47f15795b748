#pragma once

#include "diagnostics/DelegateHTTPSocket.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

class QPushButton;

// The "Sending Report" window: posts each queued error report as a form to "/error_report.php" of the
// report service, one after the other, while it is shown. Every queued report goes into the store of unsent
// reports before the first post (a stored report exactly as it was stored), and leaves it only once the
// service has accepted it (a 2xx answer). Any other answer, a network error, the transfer limit, or Cancel
// (which stops the post in flight) ends the run with that report and the later ones still stored, to be
// offered again at the next start. The window hides itself when the run ends, which ends its modal show. The
// posts run on the main thread's event loop; closing or destroying the window stops them, so quitting never
// waits for the service.
class SendReportWindow final : public QDialog {
    Q_OBJECT
public:
    struct Services {
        // "http://host[:port]" of the report service.
        QString serviceAddress;
        // The store of unsent reports: add (key, stored text) and remove (key).
        std::function<void(const QString& key, const QString& text)> storeAdd;
        std::function<void(const QString& key)> storeRemove;
        // Gives the socket the system proxy for the service's host (the Tavelin plug-in).
        std::function<void(QObject& socket, const QString& host)> fillProxySettings;
        std::function<void(const QString& message)> log;
        std::chrono::milliseconds transferTimeout{std::chrono::seconds(60)};
        std::function<QDateTime()> now = &QDateTime::currentDateTime;

        // The program's: the application controller's store, the plug-in, the debug log, the build's service.
        static Services Program();
    };

    // Queues one new report: its lines joined with CR LF, under a new key.
    SendReportWindow(const QStringList& lines, const QString& subject, Services services,
                     QWidget* parent = nullptr);
    // Queues nothing; AddReport queues stored reports before the window is shown.
    explicit SendReportWindow(Services services, QWidget* parent = nullptr);
    ~SendReportWindow() override;

    // Queues a stored report under its key: the subject is the text up to the first CR LF, the message the
    // rest. The store gets the text back unchanged.
    void AddReport(const QString& key, const QString& text);

    // Shows the window modally until its run ends. A run that ended with reports unsent, other than by the
    // user's Cancel, tells the user that they are kept for the next start: the window alone just vanishes.
    void Send();

    // The socket's handlers.
    void ReportSenderError(DelegateHTTPSocket& socket, int32_t code);
    void ReportSenderPageReceived(DelegateHTTPSocket& socket, const QString& url, int32_t status,
                                  const InternetHeaders& headers, const QByteArray& content);

    // A key no other report of this run has: the local date and time ("2012-03-04 15:06:07"), with " 2",
    // " 3", ... added for further reports within the same second.
    static QString NewReportKey(const QDateTime& now);
    // "Linux-" and the processor architecture.
    static QString PlatformText();

    QPushButton* CancelButton() const { return mCancelButton; }
    int QueuedReports() const { return static_cast<int>(mReports.size()); }

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void reject() override;

private:
    struct QueuedReport {
        QString key;
        QString subject;
        QString message;
        QString stored; // the text the store holds for it
    };

    void build();
    void storeAll();
    void postNext();
    void finish();

    Services mServices;
    std::vector<QueuedReport> mReports;
    std::size_t mNext = 0;
    bool mStarted = false;
    bool mFinished = false;
    bool mFailed = false; // the run ended with reports the service did not take, and not by Cancel
    QPointer<DelegateHTTPSocket> mSocket;
    QPushButton* mCancelButton = nullptr;
};
