#pragma once

#include "platform/FolderItem.h"

#include <QString>

#include <functional>

// Finds again, while the preferences are read, the download and recording folders that the user chose and
// that have since disappeared: the folder (with any missing folders above it) is made anew. A folder that
// lived on a volume that is not mounted now is not made again on the system disk; the user chooses anew.
class SavedFolderResolver {
public:
    // Whether a folder holds the mount points of removable and network volumes ("/media/<user>", "/mnt",
    // ...).
    using MountContainerTest = std::function<bool(const FolderItem& folder)>;

    explicit SavedFolderResolver(MountContainerTest isMountContainer = IsSystemMountContainer);

    // For the keys "GTPRRSavedFolder" and "NMEA_XMLSavedFolder": the folder at the "file:" URL, made when
    // missing; nil when it cannot be made, a file stands in the way, or it would be a volume's mount point.
    // Nil for every other key, and nothing is made.
    FolderItem XMLFolderItemResolver(const QString& key, const QString& urlPath) const;

    static bool IsSystemMountContainer(const FolderItem& folder);

private:
    FolderItem recreateFolder(const FolderItem& folder) const;

    MountContainerTest mIsMountContainer;
};
