#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

class FolderItem;

// The bytes of a file, mapped where the system allows it, so that recognising a
// long file reads only the pages that are looked at. Raises IOException, naming the
// file, when it cannot be opened or read. The view lives as long as the object.
class FileBytes {
public:
    explicit FileBytes(const FolderItem& file);
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    QByteArrayView View() const { return mView; }

private:
    QFile mFile;
    QByteArray mCopy;
    QByteArrayView mView;
};
