#include "platform/RegularFile.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refuse(QString* whyNot, const QString& reason) {
    if (whyNot) {
        *whyNot = reason;
    }
    return false;
}

// Hands a descriptor opened without blocking to file once it is known to be a regular file: what was opened
// is looked at again, since a pipe or device may have been put in the name's place after the first look.
bool adoptRegularFile(QFile& file, int descriptor, QIODevice::OpenMode mode, QString* whyNot) {
    if (descriptor < 0) {
        return refuse(whyNot, qt_error_string(errno));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return refuse(whyNot, notARegularFile());
    }
    if (mode.testFlag(QIODevice::Truncate) && ::ftruncate(descriptor, 0) != 0) {
        const QString reason = qt_error_string(errno);
        ::close(descriptor);
        return refuse(whyNot, reason);
    }
    if (!file.open(descriptor, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuse(whyNot, file.errorString());
    }
    return true;
}

} // namespace

QString notARegularFile() {
    return QStringLiteral("it is not a regular file");
}

bool leadsToNonRegularFile(const QByteArray& nativePath) {
    struct stat status {};
    return ::stat(nativePath.constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool leadsToNonRegularFile(const QString& path) {
    return leadsToNonRegularFile(QFile::encodeName(path));
}

bool openRegularFileForReading(QFile& file, QString* whyNot) {
    // A device is never opened at all: opening one may already act on it.
    if (leadsToNonRegularFile(file.fileName())) {
        return refuse(whyNot, notARegularFile());
    }
    // Without blocking, so that a pipe put in the file's place since the look above cannot hold the open.
    const int descriptor =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    return adoptRegularFile(file, descriptor, QIODevice::ReadOnly, whyNot);
}

bool openRegularFileForWriting(QFile& file, QIODevice::OpenMode mode, QString* whyNot) {
    if (leadsToNonRegularFile(file.fileName())) {
        return refuse(whyNot, notARegularFile());
    }
    // Not truncated by the open: that waits until the file is known to be a regular one.
    const int access = mode.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(),
                                  access | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    return adoptRegularFile(file, descriptor, mode, whyNot);
}
