/*
 * Fills the application's two report hooks, each building a new report window from services() per
 * call, and installs a single assertion dialog that lives for the whole program.
 */
#include "diagnostics/widgets/Diagnostics.h"

#include "app/AppWindows.h"
#include "diagnostics/widgets/AssertionDialog.h"

void Diagnostics::Install(AppWindows& windows, std::function<SendReportWindow::Services()> services) {
    windows.sendReports = [services](const DictionaryPtr& reports) {
        SendReportWindow window(services());
        // A null dictionary queues nothing, and the run then ends at once.
        for (int i = 0; reports && i < reports->Count(); ++i) {
            window.AddReport(reports->Key(i), reports->Value(i).toString());
        }
        window.Send();
    };
    windows.sendReport = [services](const QString& report) {
        SendReportWindow window({report}, QString(), services());
        window.Send();
    };
    static AssertionDialog assertions;
    assertions.Install();
}
