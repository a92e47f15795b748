#pragma once

#include "platform/FolderItem.h"

// Unpacks the downloaded update archive (ZIP) with libarchive, never through a shell.
namespace UpdateArchive {

// Writes the archive's files and folders into folder. Nothing is written outside it: an entry with an
// absolute path or a ".." part, a link of any kind and any other special file is skipped, and libarchive
// refuses to write through a link already in the folder. Raises IOException when the archive cannot be read
// or a file cannot be written.
void Unpack(const FolderItem& archive, const FolderItem& folder);

} // namespace UpdateArchive
