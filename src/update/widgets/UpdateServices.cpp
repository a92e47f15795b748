/*
 * Builds the services of the running program: addresses go to the desktop, quitting goes through
 * the App, and log lines go to the shared debug log.
 */
#include "update/widgets/UpdateServices.h"

#include "app/App.h"
#include "app/AppProxy.h"
#include "diagnostics/widgets/DebugLog.h"

#include <QDesktopServices>

UpdateServices UpdateServices::Program() {
    UpdateServices services;
    services.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    services.quit = [] {
        // With no App, quitting does nothing.
        if (App* app = App::Get()) {
            app->Quit();
        }
    };
    services.log = [](const QString& line) { DebugLog::Shared().Log(line); };
    services.proxy = [] { return UpdateProxyInformation(); };
    services.downloadFolder = AppProxy::DefaultUpdateDownloadFolder();
    return services;
}
