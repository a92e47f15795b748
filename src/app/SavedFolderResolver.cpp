/*
 * Turns a saved folder preference into a usable folder while the preferences are read. Only the
 * two recognised keys and absolute local "file:" URLs are accepted. A missing folder is refused
 * when it lies under a volume that is not mounted; otherwise it is made, together with any missing
 * folders above it. The two folder tests are passed in, so the mount checks can be replaced.
 */
#include "app/SavedFolderResolver.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QUrl>

SavedFolderResolver::SavedFolderResolver(FolderTest isMountContainer, FolderTest isMountPoint)
    : mIsMountContainer(std::move(isMountContainer)), mIsMountPoint(std::move(isMountPoint)) {}

FolderItem SavedFolderResolver::XMLFolderItemResolver(const QString& key, const QString& urlPath) const {
    if (key != QLatin1String("GTPRRSavedFolder") && key != QLatin1String("NMEA_XMLSavedFolder")) {
        return {};
    }
    const QUrl url(urlPath);
    if (!url.isValid() || !url.isLocalFile() || !url.toLocalFile().startsWith(QLatin1Char('/'))) {
        return {};
    }
    const FolderItem folder(url.toLocalFile());
    // Existence is checked first, so a folder that is reachable is kept even when the mount tests
    // would refuse it.
    if (!folder.Exists() && onUnmountedVolume(folder)) {
        return {};
    }
    return recreateFolder(folder);
}

FolderItem SavedFolderResolver::recreateFolder(const FolderItem& folder) const {
    if (folder.Exists()) {
        return folder.IsFolder() ? folder : FolderItem();
    }
    const FolderItem parent = folder.Parent();
    // Folders above are made before this one; the recursion stops at an existing folder or at a
    // nil parent.
    if (parent.IsNull() || recreateFolder(parent).IsNull()) {
        return {};
    }
    return folder.CreateAsFolder() ? folder : FolderItem();
}

// The volume's folder is the one directly inside a mount container; an unmounted volume's folder is
// missing, or left behind empty on the system disk.
bool SavedFolderResolver::onUnmountedVolume(const FolderItem& folder) const {
    // For /media/alice/USB/logs, the walk stops at /media/alice/USB, whose parent /media/alice
    // matches the container pattern.
    for (FolderItem item = folder; !item.IsNull(); item = item.Parent()) {
        const FolderItem parent = item.Parent();
        if (!parent.IsNull() && mIsMountContainer(parent)) {
            return !item.Exists() || !mIsMountPoint(item);
        }
    }
    return false;
}

bool SavedFolderResolver::IsSystemMountContainer(const FolderItem& folder) {
    static const QRegularExpression containers(
        QStringLiteral("^/(mnt|media|Volumes|media/[^/]+|run/media/[^/]+)$"));
    return containers.match(folder.AbsolutePath()).hasMatch();
}

bool SavedFolderResolver::IsMountPoint(const FolderItem& folder) {
    const QStorageInfo volume(folder.AbsolutePath());
    // The canonical path is compared, so a link that leads to the volume's root still counts as
    // the mount point.
    return volume.isValid() && volume.rootPath() == QFileInfo(folder.AbsolutePath()).canonicalFilePath();
}
