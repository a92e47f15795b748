/*
 * Puts the update check behind the window's menu command. Each run of the command makes a fresh
 * checker and download handler, each with its own services, and the checker then drives the
 * download.
 */
#include "update/widgets/Updates.h"

#include "app/AppWindows.h"
#include "update/widgets/DownloadUpdateProgress.h"
#include "update/widgets/UpdateHelper.h"

#include <QScopedValueRollback>

#include <memory>

void Updates::Install(AppWindows& windows) {
    windows.checkForUpdates =
        CheckCommand(QStringLiteral(VELMORA_UPDATE_SERVICE "/update.php"), &UpdateServices::Program);
}

std::function<void()> Updates::CheckCommand(const QString& serviceAddress,
                                            std::function<UpdateServices()> services) {
    // Every copy of the returned function shares the one flag, so a copy run while another copy's
    // check is under way is also turned away.
    return [serviceAddress, services = std::move(services), checking = std::make_shared<bool>(false)] {
        // The check waits in an event loop where the menu still works: a second check is ignored.
        if (*checking) {
            return;
        }
        // The rollback clears the flag however the check ends, an exception included.
        const QScopedValueRollback<bool> underWay(*checking, true);
        UpdateHelper helper(serviceAddress, QStringLiteral("Velmora"), services());
        DownloadUpdateProgress download(services());
        helper.CheckForUpdates(&download);
    };
}
