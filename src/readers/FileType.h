#pragma once

#include <QString>

// A kind of document the open and save dialogs offer: its name and extension, and the
// Mac file type and creator codes, which are kept as recorded but play no part on Linux.
struct FileType {
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
};
