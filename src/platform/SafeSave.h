#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Every save of a whole file goes through these. A save never opens nor replaces a target that, links
// followed, is no regular file (see leadsToNonRegularFile); it fails with "it is not a regular file".
//
// Qt 6.4's QSaveFile::commit() does not notice a failure of the final flush (a full disk, say) and would
// rename a truncated file over the old one. These check the flush first, so a failed save always leaves
// the old file as it was.

// Opens file for writing the new version of its target; false, with nothing opened, for a target that is
// no regular file. When whyNot is given, it receives the reason for a failure.
bool openSaveFile(QSaveFile& file, QString* whyNot = nullptr);

// Commits what was written to file; false, with the old file untouched, when any of it failed or the target
// is no longer a regular file. When whyNot is given, it receives the reason for a failure.
bool commitSaveFile(QSaveFile& file, QString* whyNot = nullptr);

// Replaces the file at path with text in one step; false, with the old file untouched, on any failure. When
// error is given, it receives the system's reason for a failure.
bool saveFileAtomically(const QString& path, const QByteArray& text, QString* error = nullptr);
