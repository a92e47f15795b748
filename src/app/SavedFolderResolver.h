#pragma once

#include "platform/FolderItem.h"

#include <QString>

#include <functional>

// Finds again, while the preferences are read, the download and recording folders that the user chose and
// that have since disappeared: the folder (with any missing folders above it) is made anew. A folder that
// lived on a volume that is not mounted now is not made again on the system disk, whether the volume's mount
// point went with it or stayed behind as an empty folder; the user chooses anew.
class SavedFolderResolver {
public:
    using FolderTest = std::function<bool(const FolderItem& folder)>;

    // isMountContainer: whether a folder holds the mount points of removable and network volumes
    // ("/media/<user>", "/mnt", ...); isMountPoint: whether a volume is mounted at a folder.
    explicit SavedFolderResolver(FolderTest isMountContainer = IsSystemMountContainer,
                                 FolderTest isMountPoint = IsMountPoint);

    // For the keys "GTPRRSavedFolder" and "NMEA_XMLSavedFolder": the folder at the "file:" URL, made when
    // missing; nil when it cannot be made, a file stands in the way, or its volume is not mounted.
    // Nil for every other key, and nothing is made.
    FolderItem XMLFolderItemResolver(const QString& key, const QString& urlPath) const;

    static bool IsSystemMountContainer(const FolderItem& folder);
    static bool IsMountPoint(const FolderItem& folder);

private:
    FolderItem recreateFolder(const FolderItem& folder) const;
    // Whether folder lies below a mount container on a volume that is not mounted there now.
    bool onUnmountedVolume(const FolderItem& folder) const;

    FolderTest mIsMountContainer;
    FolderTest mIsMountPoint;
};
