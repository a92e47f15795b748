/*
 * Checks SavedFolderResolver, which turns a stored folder URL back into a folder. For saved
 * download and recording keys it recreates missing folders from the top down, but not inside a
 * volume that is not mounted, and not for other keys. The resolver is built with two predicates,
 * here fakes over a temporary directory: the first returns true for media and the second for
 * media/Mounted. The static mount checks are tested on real system paths.
 */
#include "app/SavedFolderResolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives the URL form of a path, as the resolver receives it.
QString urlOf(const QString& path) {
    return FolderItem(path).URLPath();
}

} // namespace

TEST(SavedFolderResolver, RecreatesMissingSavedFoldersFromTheTopDown) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("media/Mounted"));
    const SavedFolderResolver resolver(
        [&dir](const FolderItem& folder) { return folder.AbsolutePath() == dir.filePath("media"); },
        [&dir](const FolderItem& folder) { return folder.AbsolutePath() == dir.filePath("media/Mounted"); });
    const QString wanted = dir.filePath("Runs/2008/Downloads");

    // Every missing level of the wanted path is made, down to the last one.
    const FolderItem folder = resolver.XMLFolderItemResolver("GTPRRSavedFolder", urlOf(wanted));
    EXPECT_EQ(folder, FolderItem(wanted));
    EXPECT_TRUE(folder.IsFolder());
    // A URL with a trailing slash resolves as well.
    EXPECT_TRUE(
        resolver.XMLFolderItemResolver("NMEA_XMLSavedFolder", urlOf(dir.filePath("GPS/"))).IsFolder());
    // On a volume that is mounted the folder is made like anywhere else.
    EXPECT_TRUE(
        resolver.XMLFolderItemResolver("NMEA_XMLSavedFolder", urlOf(dir.filePath("media/Mounted/GPS/2008")))
            .IsFolder());
}

TEST(SavedFolderResolver, AnswersNilWithoutMakingAnything) {
    QTemporaryDir dir;
    const SavedFolderResolver resolver(
        [&dir](const FolderItem& folder) { return folder.AbsolutePath() == dir.filePath("media"); },
        [](const FolderItem&) { return false; });
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The mount point of a volume that is not mounted, left behind as an empty folder.
    QDir().mkpath(dir.filePath("media/Unmounted"));

    // Pairs a preference key with a path relative to the temporary directory.
    struct Case {
        const char* key;
        const char* path;
    };
    for (const Case& c :
         {Case{"DocumentFolder", "Elsewhere/Docs"},      // not a saved download or recording folder
          Case{"GTPRRSavedFolder", "file/Downloads"},    // a file stands in the way
          Case{"NMEA_XMLSavedFolder", "media/Disk/GPS"}, // a volume that is not mounted
          Case{"GTPRRSavedFolder", "media/Unmounted/Runs/2008"}}) { // ... whose mount point stayed
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(resolver.XMLFolderItemResolver(c.key, urlOf(dir.filePath(c.path))).IsNull());
    }
    // Besides answering nil, no case left a folder behind.
    EXPECT_FALSE(QDir(dir.filePath("Elsewhere")).exists());
    EXPECT_FALSE(QDir(dir.filePath("media/Disk")).exists());
    EXPECT_TRUE(QDir(dir.filePath("media/Unmounted")).isEmpty());
}

TEST(SavedFolderResolver, SystemMountContainers) {
    // A container holds volumes directly: "/run/media" alone is not one, while a user's folder
    // under it is, and a volume under "/media/<user>" is not a container itself.
    for (const char* path : {"/media", "/media/alice", "/run/media/alice", "/mnt", "/Volumes"}) {
        EXPECT_TRUE(SavedFolderResolver::IsSystemMountContainer(FolderItem(path))) << path;
    }
    for (const char* path : {"/", "/home/alice", "/media/alice/Disk", "/run/media"}) {
        EXPECT_FALSE(SavedFolderResolver::IsSystemMountContainer(FolderItem(path))) << path;
    }
    QTemporaryDir dir;
    // "/" is always a mount point; a folder inside a fresh temporary directory is not.
    EXPECT_TRUE(SavedFolderResolver::IsMountPoint(FolderItem("/")));
    EXPECT_FALSE(SavedFolderResolver::IsMountPoint(FolderItem(dir.filePath("."))));
}
