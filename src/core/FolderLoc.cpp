/*
 * Gives the program's own "Velmora" folder under a standard per-user location, making it and any
 * missing parents on request.
 */
#include "core/FolderLoc.h"

#include <QDir>
#include <QStandardPaths>

namespace {

FolderItem programFolderIn(QStandardPaths::StandardLocation location, bool create) {
    const QString base = QStandardPaths::writableLocation(location);
    // With no writable location on this system the result is a nil item, and nothing is created.
    if (base.isEmpty()) {
        return {};
    }
    const FolderItem folder = FolderItem(base).Child(QStringLiteral("Velmora"));
    if (create && !folder.Exists()) {
        // A fresh Linux account may lack ~/Documents itself.
        QDir().mkpath(folder.AbsolutePath());
    }
    return folder;
}

} // namespace

namespace FolderLoc {

FolderItem Documents(bool create) { return programFolderIn(QStandardPaths::DocumentsLocation, create); }

FolderItem Preferences(bool create) { return programFolderIn(QStandardPaths::GenericConfigLocation, create); }

} // namespace FolderLoc
