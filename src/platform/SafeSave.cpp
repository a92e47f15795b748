#include "platform/SafeSave.h"

#include "platform/RegularFile.h"

#include <QSaveFile>

namespace {

bool fail(QString* whyNot, const QString& reason) {
    if (whyNot) {
        *whyNot = reason;
    }
    return false;
}

} // namespace

bool openSaveFile(QSaveFile& file, QString* whyNot) {
    // QSaveFile follows a link to the final target and renames its new file over that.
    if (leadsToNonRegularFile(file.fileName())) {
        return fail(whyNot, notARegularFile());
    }
    return file.open(QIODevice::WriteOnly) || fail(whyNot, file.errorString());
}

bool commitSaveFile(QSaveFile& file, QString* whyNot) {
    // Looked at again just before the rename: something else may have been put in the target's place
    // while the new file was written.
    if (leadsToNonRegularFile(file.fileName())) {
        file.cancelWriting(); // the new file goes with the object
        return fail(whyNot, notARegularFile());
    }
    if (!file.flush()) {
        file.cancelWriting();
    }
    return file.commit() || fail(whyNot, file.errorString());
}

bool saveFileAtomically(const QString& path, const QByteArray& text, QString* error) {
    QSaveFile file(path);
    if (!openSaveFile(file, error)) {
        return false;
    }
    if (file.write(text) != text.size()) {
        file.cancelWriting();
    }
    return commitSaveFile(file, error);
}
