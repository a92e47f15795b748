/*
 * Sends queued error reports through a modal window and keeps the unsent ones in a store. The
 * constructors and AddReport queue reports before Send. The first show stores them all, then
 * postNext posts one at a time, each accepted answer removing its report and posting the next.
 * finish, or reject on Cancel, ends the run with mNext marking the first report not delivered.
 */
#include "diagnostics/widgets/SendReportWindow.h"

#include "app/AppProxy.h"
#include "app/CommonConsts.h"
#include "core/widgets/WindowExt.h"
#include "diagnostics/widgets/DebugWindow.h"
#include "platform/PluginLoader.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"

#include <QGridLayout>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

namespace {

// Joins a new report's lines, and separates a stored text's subject from its message.
const QString kLineEnd = QStringLiteral("\r\n");

// Keys given out or met in this run, across all windows and threads, so that no new key repeats
// one.
QMutex gKeysLock;
QSet<QString> gKeysOfThisRun; // guarded by gKeysLock

void rememberKey(const QString& key) {
    const QMutexLocker lock(&gKeysLock);
    gKeysOfThisRun.insert(key);
}

bool isAccepted(int32_t status) {
    return status >= 200 && status <= 299;
}

// kept is the count of reports from mNext on, the ones still in the store.
QString keptMessage(std::size_t kept) {
    return kept == 1
               ? QStringLiteral("The error report could not be sent. It is kept and will be offered for "
                                "sending again the next time Velmora starts.")
               : QStringLiteral("The error reports could not be sent. They are kept and will be offered "
                                "for sending again the next time Velmora starts.");
}

} // namespace

// The store hooks look up the controller at each call; with none, nothing is stored or removed.
SendReportWindow::Services SendReportWindow::Services::Program() {
    Services services;
    services.serviceAddress = QStringLiteral(VELMORA_REPORT_SERVICE);
    services.storeAdd = [](const QString& key, const QString& text) {
        if (AppProxy* controller = AppProxy::instance()) {
            controller->DeferredCrashReportAdd(key, text);
        }
    };
    services.storeRemove = [](const QString& key) {
        if (AppProxy* controller = AppProxy::instance()) {
            controller->DeferredCrashReportRemove(key);
        }
    };
    services.fillProxySettings = [](QObject& socket, const QString& host) {
        PluginLoader::instance().FillProxySettings(socket, host);
    };
    services.log = &DebugWindow::Log;
    return services;
}

// mServices is set by the delegated constructor before this body runs. Lines {"a", "b"} with
// subject "S" give message "a\r\nb" and stored text "S\r\na\r\nb", which AddReport splits back at
// the first CR LF.
SendReportWindow::SendReportWindow(const QStringList& lines, const QString& subject, Services services,
                                   QWidget* parent)
    : SendReportWindow(std::move(services), parent) {
    const QString message = lines.join(kLineEnd);
    mReports.push_back({NewReportKey(mServices.now()), subject, message, subject + kLineEnd + message});
}

SendReportWindow::SendReportWindow(Services services, QWidget* parent)
    : QDialog(parent), mServices(std::move(services)) {
    build();
}

SendReportWindow::~SendReportWindow() = default;

void SendReportWindow::build() {
    setWindowTitle(QStringLiteral("Sending Report"));
    auto* label = new QLabel(QStringLiteral("Sending the error report to the makers of Velmora at %1...")
                                 .arg(QUrl(mServices.serviceAddress).host()),
                             this);
    label->setWordWrap(true);
    auto* wheel = new QProgressBar(this); // a busy indicator: no range, no text
    wheel->setRange(0, 0);
    wheel->setTextVisible(false);
    wheel->setFixedWidth(64);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setDefault(true); // Return presses it, like Escape
    mCancelButton->setAutoDefault(true);
    connect(mCancelButton, &QPushButton::clicked, this, QtBoundary::Slot([this] { reject(); }));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->addWidget(label, 0, 0);
    grid->addWidget(wheel, 0, 1, Qt::AlignTop);
    grid->addWidget(mCancelButton, 1, 0, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    setMinimumWidth(364);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    WindowExt::MakeModalWindow(this, false);
}

QString SendReportWindow::NewReportKey(const QDateTime& now) {
    // With base and base " 2" already taken, the loop passes " 2" and stops at " 3". The lock
    // covers both the check and the insert, so two threads never get the same key.
    const QString base = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QMutexLocker lock(&gKeysLock);
    QString key = base;
    for (int n = 2; gKeysOfThisRun.contains(key); ++n) {
        key = base + u' ' + QString::number(n);
    }
    gKeysOfThisRun.insert(key);
    return key;
}

QString SendReportWindow::PlatformText() {
    return QStringLiteral("Linux-") + QSysInfo::currentCpuArchitecture();
}

// The stored text goes back into the store as it came: rebuilt from subject and message, a text without
// CR LF would gain one at every run that fails.
void SendReportWindow::AddReport(const QString& key, const QString& text) {
    // Stored keys join this run's set, so a key made later by NewReportKey never collides with
    // them.
    rememberKey(key);
    const qsizetype end = text.indexOf(kLineEnd);
    // A text without CR LF becomes the whole subject, with an empty message.
    if (end < 0) {
        mReports.push_back({key, text, QString(), text});
    } else {
        mReports.push_back({key, text.left(end), text.mid(end + kLineEnd.size()), text});
    }
}

void SendReportWindow::Send() {
    exec();
    // mFailed stays false after Cancel, since reject marks the run finished first and finish then
    // does nothing.
    if (mFailed) {
        Prompter::current().message(keptMessage(mReports.size() - mNext));
    }
}

void SendReportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show neither stores nor posts again; the zero delay starts the run from the event
    // loop exec enters.
    if (!mStarted) {
        mStarted = true;
        // Reports queued up to the show are all stored and sent; the run starts once the window is up.
        QTimer::singleShot(0, this, QtBoundary::Slot([this] {
                               storeAll();
                               postNext();
                           }));
    }
}

void SendReportWindow::storeAll() {
    // Every report is stored before any post, so a report whose post is cut short stays in the
    // store.
    for (const QueuedReport& report : mReports) {
        if (mServices.storeAdd) {
            mServices.storeAdd(report.key, report.stored);
        }
    }
}

void SendReportWindow::postNext() {
    if (mFinished) {
        return;
    }
    if (mNext >= mReports.size()) {
        finish();
        return;
    }
    const QueuedReport& report = mReports[mNext];
    QList<QPair<QString, QString>> form{
        {QStringLiteral("appName"), QStringLiteral("Velmora")},
        {QStringLiteral("appVersion"), CommonConsts::kShortVersion()},
        {QStringLiteral("error_results"), report.message},
        {QStringLiteral("platform"), PlatformText()},
    };
    if (!report.subject.isEmpty()) {
        form.append({QStringLiteral("subject"), report.subject});
    }
    if (mSocket) {
        mSocket->deleteLater(); // we may be inside its own handler
    }
    // Parented to the window, so the socket goes with it; mSocket becomes null once the socket is
    // deleted.
    mSocket = new DelegateHTTPSocket(this);
    mSocket->SetErrorDelegate({this, &SendReportWindow::ReportSenderError});
    mSocket->SetPageReceivedDelegate({this, &SendReportWindow::ReportSenderPageReceived});
    mSocket->SetFormData(form);
    mSocket->SetTransferTimeout(mServices.transferTimeout);
    if (mServices.fillProxySettings) {
        mServices.fillProxySettings(*mSocket, QUrl(mServices.serviceAddress).host());
    }
    mSocket->Post(mServices.serviceAddress + QStringLiteral("/error_report.php"));
}

void SendReportWindow::ReportSenderPageReceived(DelegateHTTPSocket&, const QString&, int32_t status,
                                                const InternetHeaders&, const QByteArray& content) {
    if (mServices.log) {
        mServices.log(QString::number(status) + QStringLiteral(": ") + QString::fromUtf8(content));
    }
    // Only an accepted report is delivered: a proxy's or the service's error page keeps it stored.
    if (!isAccepted(status) || mFinished) {
        // A page arriving after Cancel lands here too, and finish then returns at once.
        finish();
        return;
    }
    // The store drops a report only after an accepted answer; the next post starts from inside
    // this handler.
    if (mServices.storeRemove) {
        mServices.storeRemove(mReports[mNext].key);
    }
    ++mNext;
    postNext();
}

void SendReportWindow::ReportSenderError(DelegateHTTPSocket&, int32_t code) {
    if (mServices.log) {
        mServices.log(QStringLiteral("Error: ") + QString::number(code));
    }
    // A network error or the transfer timeout ends the run with the current report still stored.
    finish();
}

void SendReportWindow::reject() {
    // mFinished is set before the abort, so postNext and finish do nothing more for this run and
    // mFailed stays false.
    if (!mFinished) {
        mFinished = true;
        if (mSocket) {
            mSocket->Abort(); // the report in flight stays stored
        }
    }
    QDialog::reject();
}

void SendReportWindow::finish() {
    if (mFinished) {
        return;
    }
    mFinished = true;
    // With three reports and the second refused, mNext is 1, mFailed is true and Send tells of two
    // kept. done hides the window, which ends exec.
    mFailed = mNext < mReports.size();
    done(mFailed ? QDialog::Rejected : QDialog::Accepted);
}
