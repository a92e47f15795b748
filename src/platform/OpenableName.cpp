/*
 * Points a symbolic link, named as the file is shown, inside a new temporary folder, at the file's
 * bytes.
 */
#include "platform/OpenableName.h"

#include <QFile>

#include <unistd.h>

OpenableName::OpenableName(const FolderItem& file) : mItem(file) {
    if (!file.HasNativeOnlyName()) {
        return;
    }
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        return;
    }
    const FolderItem link = FolderItem(folder->path()).Child(file.Name());
    if (::symlink(file.NativePath().constData(), QFile::encodeName(link.AbsolutePath()).constData()) == 0) {
        // Kept only when the link was made; otherwise the folder is deleted on return.
        mFolder = std::move(folder);
        mItem = link;
    }
}
