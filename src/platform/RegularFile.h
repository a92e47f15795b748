#pragma once

#include <QIODevice>

class QByteArray;
class QFile;
class QString;

// Opens file (its name already set) for reading only when the name leads to a regular file. The program
// reads its own files by itself, at start and when saving, with nobody to notice a hang: a pipe's open waits
// for a writer and a device's data may never end, so anything but a regular file is refused without being
// opened for reading. On false, whyNot (when given) receives the reason for the user.
bool openRegularFileForReading(QFile& file, QString* whyNot = nullptr);

// True when path leads, links followed, to something that exists and is no regular file: a device, a pipe, a
// socket or a folder. No save ever opens or replaces such a target: a save through a link in the settings
// folder once replaced a device node (run as root, the whole system's), and a pipe's open holds the saver.
// A link to a regular file is saved through to that file, as people keep settings in a dotfiles folder.
bool leadsToNonRegularFile(const QString& path);
// The same for a path in the system's own bytes (a name that is no UTF-8).
bool leadsToNonRegularFile(const QByteArray& nativePath);

// The reason the user is given for such a target.
QString notARegularFile();

// Opens file (its name already set) to write it in place, creating it when missing, only when the name leads
// to a regular file or to nothing yet; anything else is refused as above. mode is WriteOnly or ReadWrite,
// with Truncate when wanted (done only once the file is known to be a regular one). On false, whyNot (when
// given) receives the reason for the user.
bool openRegularFileForWriting(QFile& file, QIODevice::OpenMode mode, QString* whyNot = nullptr);
