#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// Things in a file's place that are no regular file, made in a test's own temporary folder: never a system
// device or file.

// A pipe at path.
inline bool makePipe(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A character device node at path that is the null device (1, 3) under another name, as one made with
// `mknod -m 666 path c 1 3`; false where the system does not let this process make one (not root).
inline bool makeNullDeviceNode(const QString& path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// The file type of what path leads to, links followed (S_IFIFO, S_IFCHR, ...), and 0 when nothing is there.
inline mode_t fileTypeAt(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}
