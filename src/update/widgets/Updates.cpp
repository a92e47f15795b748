#include "update/widgets/Updates.h"

#include "app/AppWindows.h"
#include "update/widgets/DownloadUpdateProgress.h"
#include "update/widgets/UpdateHelper.h"

void Updates::Install(AppWindows& windows) {
    windows.checkForUpdates = [] {
        UpdateHelper helper(QStringLiteral(VELMORA_UPDATE_SERVICE "/update.php"), QStringLiteral("Velmora"));
        DownloadUpdateProgress download;
        helper.CheckForUpdates(&download);
    };
}
