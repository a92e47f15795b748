/*
 * Opens a file's bytes for reading. It maps the whole file where possible and otherwise reads it
 * into mCopy; either way mView points at the bytes for the object's lifetime.
 */
#include "gpslog/FileBytes.h"

#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

FileBytes::FileBytes(const FolderItem& file) : mFile(file.AbsolutePath()) {
    if (!mFile.open(QIODevice::ReadOnly)) {
        throw IOException(
            QStringLiteral("The file \"%1\" could not be opened: %2").arg(file.Name(), mFile.errorString()));
    }
    if (mFile.size() == 0) {
        // An empty file is not mapped, and its view stays empty.
        return;
    }
    // The mapping stays valid while mFile is open, which lasts as long as this object.
    if (const uchar* mapped = mFile.map(0, mFile.size())) {
        mView = QByteArrayView(reinterpret_cast<const char*>(mapped), mFile.size());
        return;
    }
    mCopy = mFile.readAll();
    if (mFile.error() != QFileDevice::NoError) {
        throw IOException(
            QStringLiteral("The file \"%1\" could not be read: %2").arg(file.Name(), mFile.errorString()));
    }
    // The view refers to mCopy, so the copy must not change after this.
    mView = mCopy;
}
