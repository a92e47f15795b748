#pragma once

#include "platform/FolderItem.h"

#include <QString>

// File names that must not overwrite anything, and POSIX shell paths. On Linux a
// shell path is the plain absolute path: nothing in it is escaped, ":" is an ordinary
// name character and volumes are mounted anywhere, so paths are taken as they stand.
namespace FolderItemUtils {

// The file itself when it does not exist; otherwise the first free sibling named
// "<base> <N><extension>" for N = 1, 2, ... ("run.grr" gives "run 1.grr"), not
// created. Raises NilObjectException for nil.
FolderItem MakeUnique(const FolderItem& file);

// The item at an absolute path, after creating the folders above it that are missing
// (the item itself is not created). Nil for an empty or relative path, a path without
// a leaf name, a file where a folder is needed, or a folder that cannot be made;
// folders made before such a failure stay.
FolderItem SafeShellPathGetFolderItem(const QString& path);

// The path with name (its "/" removed) appended as the last component.
QString ShellPathChild(const QString& path, const QString& name);

// The item's shell path without escapes; on Linux its path. Raises NilObjectException for nil.
QString ShellPathNoEscapes(const FolderItem& item);

// Removes every backslash escape: "My\ Disk" gives "My Disk", "a\\b" gives "a\b".
QString UnescapeShellPath(const QString& path);

} // namespace FolderItemUtils
