#pragma once

#include "platform/FolderItem.h"

#include <QTemporaryDir>

#include <memory>

// Qt's file classes open a file only by a name whose text encodes back to its bytes, which a name that is no
// UTF-8 does not. While it lives, an OpenableName gives an item that any code opening files through Qt can
// open and that is named as the user sees the file: the item itself, or for a name Qt cannot open, a link
// to the file's bytes in a private temporary folder, bearing the file's shown name.
class OpenableName {
public:
    explicit OpenableName(const FolderItem& file);
    OpenableName(const OpenableName&) = delete;
    OpenableName& operator=(const OpenableName&) = delete;

    // The file itself when the link could not be made: opening it then fails with the system's reason.
    const FolderItem& Item() const { return mItem; }

private:
    std::unique_ptr<QTemporaryDir> mFolder;
    FolderItem mItem;
};
