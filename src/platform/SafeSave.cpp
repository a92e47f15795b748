#include "platform/SafeSave.h"

#include <QSaveFile>

bool commitSaveFile(QSaveFile& file) {
    if (!file.flush()) {
        file.cancelWriting();
    }
    return file.commit();
}

bool saveFileAtomically(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(text) != text.size()) {
        file.cancelWriting();
    }
    return commitSaveFile(file);
}
