#include "platform/SafeSave.h"

#include <QSaveFile>

bool commitSaveFile(QSaveFile& file) {
    if (!file.flush()) {
        file.cancelWriting();
    }
    return file.commit();
}

bool saveFileAtomically(const QString& path, const QByteArray& text, QString* error) {
    QSaveFile file(path);
    bool saved = false;
    if (file.open(QIODevice::WriteOnly)) {
        if (file.write(text) != text.size()) {
            file.cancelWriting();
        }
        saved = commitSaveFile(file);
    }
    if (!saved && error) {
        *error = file.errorString();
    }
    return saved;
}
