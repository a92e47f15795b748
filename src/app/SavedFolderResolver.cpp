#include "app/SavedFolderResolver.h"

#include <QRegularExpression>
#include <QUrl>

SavedFolderResolver::SavedFolderResolver(MountContainerTest isMountContainer)
    : mIsMountContainer(std::move(isMountContainer)) {}

FolderItem SavedFolderResolver::XMLFolderItemResolver(const QString& key, const QString& urlPath) const {
    if (key != QLatin1String("GTPRRSavedFolder") && key != QLatin1String("NMEA_XMLSavedFolder")) {
        return {};
    }
    const QUrl url(urlPath);
    if (!url.isValid() || !url.isLocalFile() || !url.toLocalFile().startsWith(QLatin1Char('/'))) {
        return {};
    }
    return recreateFolder(FolderItem(url.toLocalFile()));
}

FolderItem SavedFolderResolver::recreateFolder(const FolderItem& folder) const {
    if (folder.Exists()) {
        return folder.IsFolder() ? folder : FolderItem();
    }
    const FolderItem parent = folder.Parent();
    if (parent.IsNull() || mIsMountContainer(parent) || recreateFolder(parent).IsNull()) {
        return {};
    }
    return folder.CreateAsFolder() ? folder : FolderItem();
}

bool SavedFolderResolver::IsSystemMountContainer(const FolderItem& folder) {
    static const QRegularExpression containers(
        QStringLiteral("^/(mnt|media|Volumes|media/[^/]+|run/media/[^/]+)$"));
    return containers.match(folder.AbsolutePath()).hasMatch();
}
