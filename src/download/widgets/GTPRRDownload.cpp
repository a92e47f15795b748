/*
 * Wires the G-Tech Pro RR download into the application's window hooks. Install replaces the
 * runGTechProDownload entry with a closure that fills the download window's Services and runs it,
 * and puts the preferences pane factory first in the list.
 */
#include "download/widgets/GTPRRDownload.h"

#include "app/AppProxy.h"
#include "app/AppWindows.h"
#include "download/widgets/GTPRRDownloadStatus.h"
#include "download/widgets/GTPRRPrefsPane.h"
#include "prefs/PrefsWindowOpener.h"

void GTPRRDownload::Install(AppWindows& windows) {
    // Copied now, so an opener set on windows after Install is never seen by the download.
    const auto showSessionWindow = windows.showSessionWindow;
    windows.runGTechProDownload = [showSessionWindow] {
        GTPRRDownloadStatus::Services services;
        services.runPreferences = [] { PrefsWindowOpener::RunModally(QStringLiteral("GTechProRR")); };
        services.readSession = [](const FolderItem& file) -> std::unique_ptr<AccelData> {
            bool cancelled = false;
            // Without an application proxy no session is read; the cancelled flag is not looked
            // at.
            return AppProxy::instance() ? AppProxy::instance()->GetFileAccelDataObject(file, cancelled)
                                        : nullptr;
        };
        services.showSession = [showSessionWindow](const LoadedSession& session) {
            // With no session opener, a downloaded session is read but no window is shown for it.
            if (showSessionWindow) {
                showSessionWindow({session});
            }
        };
        GTPRRDownloadStatus::Run(std::move(services));
    };
    windows.prefsPanels.insert(windows.prefsPanels.begin(),
                               [] { return std::make_unique<GTPRRPrefsPane>(); });
}
