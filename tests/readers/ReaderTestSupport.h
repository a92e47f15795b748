#pragma once

#include "data/AccelData.h"
#include "data/AccelDataEntry.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A reader with the load results the interface does not show made visible to tests.
template <class Reader> struct Exposed : Reader {
    using Reader::mDurationInSeconds;
    using Reader::mInternalTitle;
};

// Writes bytes to a file in a fresh temporary folder that lives as long as the object.
class TempFile {
public:
    explicit TempFile(const QByteArray& bytes, const QString& name = QStringLiteral("session.dat")) {
        mItem = FolderItem(mDir.filePath(name));
        rewrite(bytes);
    }
    // Replaces the file by a new one (truncating a file in place can make the file
    // system flush it to disk, which is slow in a loop).
    void rewrite(const QByteArray& bytes) const {
        QFile::remove(mItem.AbsolutePath());
        QFile file(mItem.AbsolutePath());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    const FolderItem& item() const { return mItem; }

private:
    QTemporaryDir mDir;
    FolderItem mItem;
};

inline const AccelDataEntry& rawSample(const AccelData& data, int rawIndex) {
    return data.GetSample(rawIndex - data.RawSampleStart());
}

// Tests the file with a new reader and, when it is recognised, loads it.
template <class Reader> std::unique_ptr<Exposed<Reader>> loadFile(const TempFile& file) {
    auto reader = std::make_unique<Exposed<Reader>>();
    bool cancelled = false;
    if (!reader->IsMyFile(file.item(), cancelled)) {
        return nullptr;
    }
    reader->ReadFile(file.item());
    return reader;
}

template <class Reader> bool recognises(const QByteArray& bytes) {
    TempFile file(bytes);
    Reader reader;
    bool cancelled = false;
    return reader.IsMyFile(file.item(), cancelled);
}
