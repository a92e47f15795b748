#pragma once

class QFile;
class QString;

// Opens file (its name already set) for reading only when the name leads to a regular file. The program
// reads its own files by itself, at start and when saving, with nobody to notice a hang: a pipe's open waits
// for a writer and a device's data may never end, so anything but a regular file is refused without being
// opened for reading. On false, whyNot (when given) receives the reason for the user.
bool openRegularFileForReading(QFile& file, QString* whyNot = nullptr);
