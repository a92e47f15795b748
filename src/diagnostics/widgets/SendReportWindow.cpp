#include "diagnostics/widgets/SendReportWindow.h"

#include "app/AppProxy.h"
#include "app/CommonConsts.h"
#include "core/widgets/WindowExt.h"
#include "diagnostics/widgets/DebugWindow.h"
#include "platform/PluginLoader.h"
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

const QString kLineEnd = QStringLiteral("\r\n");

QMutex gKeysLock;
QSet<QString> gKeysOfThisRun; // guarded by gKeysLock

void rememberKey(const QString& key) {
    const QMutexLocker lock(&gKeysLock);
    gKeysOfThisRun.insert(key);
}

bool isAccepted(int32_t status) {
    return status >= 200 && status <= 299;
}

} // namespace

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

SendReportWindow::SendReportWindow(const QStringList& lines, const QString& subject, Services services,
                                   QWidget* parent)
    : SendReportWindow(std::move(services), parent) {
    queue(NewReportKey(mServices.now()), subject, lines.join(kLineEnd));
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

void SendReportWindow::queue(const QString& key, const QString& subject, const QString& message) {
    mKeys.append(key);
    mSubjects.append(subject);
    mMessages.append(message);
}

void SendReportWindow::AddReport(const QString& key, const QString& text) {
    rememberKey(key);
    const qsizetype end = text.indexOf(kLineEnd);
    if (end < 0) {
        queue(key, text, QString());
    } else {
        queue(key, text.left(end), text.mid(end + kLineEnd.size()));
    }
}

void SendReportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
    for (qsizetype i = 0; i < mKeys.size(); ++i) {
        if (mServices.storeAdd) {
            mServices.storeAdd(mKeys[i], mSubjects[i] + kLineEnd + mMessages[i]);
        }
    }
}

void SendReportWindow::postNext() {
    if (mFinished) {
        return;
    }
    if (mNext >= mKeys.size()) {
        finish();
        return;
    }
    QList<QPair<QString, QString>> form{
        {QStringLiteral("appName"), QStringLiteral("Velmora")},
        {QStringLiteral("appVersion"), CommonConsts::kShortVersion()},
        {QStringLiteral("error_results"), mMessages[mNext]},
        {QStringLiteral("platform"), PlatformText()},
    };
    if (!mSubjects[mNext].isEmpty()) {
        form.append({QStringLiteral("subject"), mSubjects[mNext]});
    }
    if (mSocket) {
        mSocket->deleteLater(); // we may be inside its own handler
    }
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
        finish();
        return;
    }
    if (mServices.storeRemove) {
        mServices.storeRemove(mKeys[mNext]);
    }
    ++mNext;
    postNext();
}

void SendReportWindow::ReportSenderError(DelegateHTTPSocket&, int32_t code) {
    if (mServices.log) {
        mServices.log(QStringLiteral("Error: ") + QString::number(code));
    }
    finish();
}

void SendReportWindow::reject() {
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
    done(mNext >= mKeys.size() ? QDialog::Accepted : QDialog::Rejected);
}
