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

QString notRegular() {
    return QStringLiteral("it is not a regular file");
}

} // namespace

bool openRegularFileForReading(QFile& file, QString* whyNot) {
    const QByteArray name = QFile::encodeName(file.fileName());
    // A device is never opened at all: opening one may already act on it.
    struct stat status {};
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return refuse(whyNot, notRegular());
    }
    // Without blocking, so that a pipe put in the file's place since the look above cannot hold the open;
    // what was opened is looked at again.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        return refuse(whyNot, qt_error_string(errno));
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return refuse(whyNot, notRegular());
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuse(whyNot, file.errorString());
    }
    return true;
}
