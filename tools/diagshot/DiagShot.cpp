// Shows the debug log window with a few messages and the "Sending Report" window waiting for a service that
// never answers, so both can be looked at (and captured) on a real display. Quits after the given seconds
// (default 8).
#include "diagnostics/widgets/DebugLog.h"
#include "diagnostics/widgets/DebugWindow.h"
#include "diagnostics/widgets/SendReportWindow.h"

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 8;

    DebugLog log(true);
    log.Log(QStringLiteral("Connecting to http://updates.velmora.example.org/update.php"));
    log.Log(QStringLiteral("Reading response"));
    log.Log(QStringLiteral("Update entry:0.2.0: <http://updates.velmora.example.org/Velmora-0.2.0.zip"));
    log.Log(QStringLiteral("500: <html>\n<head><title>Internal Server Error</title></head>\n"
                           "<body>The report service could not store the report; please try again later, "
                           "the reports are kept until then.</body>\n</html>"));
    log.Log(QStringLiteral("Error: 4"));

    // A service that takes the connection and never answers keeps the window up.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    SendReportWindow::Services services;
    services.serviceAddress = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
    SendReportWindow report({QStringLiteral("NilObjectException (0) at Whoops::Show()")}, QString(),
                            services);
    report.move(80, 80);
    report.open(); // modal, as the program shows it

    QTimer::singleShot(seconds * 1000, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
