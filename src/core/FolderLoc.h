#pragma once

#include "platform/FolderItem.h"

// The program's own folder "Velmora" inside the user's Documents folder (where open
// dialogs start and downloads and recordings go by default) and inside the user's
// configuration folder (where the settings files live).
namespace FolderLoc {

// With create, a missing folder is made, with any missing folders above it; the
// creation is not verified, so callers check Exists(). Nil when the system names no
// such folder.
FolderItem Documents(bool create);
FolderItem Preferences(bool create);

} // namespace FolderLoc
