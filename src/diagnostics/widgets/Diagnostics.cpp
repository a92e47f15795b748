#include "diagnostics/widgets/Diagnostics.h"

#include "app/AppWindows.h"
#include "diagnostics/widgets/AssertionDialog.h"
#include "diagnostics/widgets/SendReportWindow.h"

void Diagnostics::Install(AppWindows& windows) {
    windows.sendReports = [](const DictionaryPtr& reports) {
        SendReportWindow window(SendReportWindow::Services::Program());
        for (int i = 0; reports && i < reports->Count(); ++i) {
            window.AddReport(reports->Key(i), reports->Value(i).toString());
        }
        window.Send();
    };
    windows.sendReport = [](const QString& report) {
        SendReportWindow window({report}, QString(), SendReportWindow::Services::Program());
        window.Send();
    };
    static AssertionDialog assertions;
    assertions.Install();
}
