#pragma once

#include "platform/FolderItem.h"

#include <QtGlobal>

// Unpacks the downloaded update archive (ZIP) with libarchive, never through a shell.
namespace UpdateArchive {

// How many times its own size an archive may unpack to. A real update (an installer package, which is
// compressed already, and a few notes) comes nowhere near; a small archive that unpacks to gigabytes is no
// update.
inline constexpr qint64 kMaxExpansion = 20;

// How an unpack ended when it did not raise.
enum class Outcome {
    Unpacked,
    // Stopped at kMaxExpansion times the archive's size, or at the free space given: everything it wrote is
    // removed again.
    LargerThanAnUpdate,
    LargerThanFreeSpace,
};

// Writes the archive's files and folders into folder, at most kMaxExpansion times the archive's size and
// at most freeSpace bytes, a file counted at the size it declares (or writes, when that is more) before it
// is written and a folder at a disk block. Nothing is written outside it: an entry with an absolute path or a
// ".." part, a link of any kind and any other special file is skipped, and libarchive refuses to write
// through a link already in the folder. Raises IOException when the archive cannot be read or a file cannot
// be written. Whatever ends it early (a bound or an error) removes what it had written.
[[nodiscard]] Outcome Unpack(const FolderItem& archive, const FolderItem& folder, qint64 freeSpace);

// The bytes the user may still write on the disk that holds folder.
qint64 FreeSpace(const FolderItem& folder);

} // namespace UpdateArchive
