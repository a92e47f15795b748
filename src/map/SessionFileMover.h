#pragma once

#include "platform/Dictionary.h"
#include "platform/FolderItem.h"
#include "platform/Value.h"

#include <QString>

class MapCanvas;

// The Rename button's work: asks where the session file goes, moves it there and tells
// the program ("FileMovedNotification") only once the file really is there. A target
// that is the file of a session shown in any window is refused, and a failed move is
// reported to the user with nothing posted, so no settings or session are ever carried
// over to a file that was not written.
class SessionFileMover {
public:
    // Asks for the new name (save dialog: "Rename file"), moves the file and posts the
    // notification with the old and new "file:" URLs and the map. True when it moved.
    static bool Rename(MapCanvas& map, const FolderItem& file);
    // Moves from onto to, replacing an existing to (whose replacing the user confirmed),
    // also across file systems. Empty on success, else why it failed.
    static QString MoveFile(const FolderItem& from, const FolderItem& to);
    // Whether the file is the data file of a session a track map shows, in any window.
    static bool IsOpenInAnyWindow(const FolderItem& file);

    // The map of a "FileMovedNotification" (its "FileMovedMap" entry); null when none.
    static MapCanvas* MovedMap(const DictionaryPtr& information);
    static Value MapValue(MapCanvas& map);
};
