#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Qt 6.4's QSaveFile::commit() does not notice a failure of the final flush (a full disk, say) and would
// rename a truncated file over the old one. These check the flush first, so a failed save always leaves
// the old file as it was.

// Commits what was written to file; false, with the old file untouched, when any of it failed.
bool commitSaveFile(QSaveFile& file);

// Replaces the file at path with text in one step; false, with the old file untouched, on any failure. When
// error is given, it receives the system's reason for a failure.
bool saveFileAtomically(const QString& path, const QByteArray& text, QString* error = nullptr);
