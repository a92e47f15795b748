#pragma once

#include "data/AccelData.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class FolderItem;

// The reader search: every way a session reaches the program asks fresh readers, one of each kind in a
// fixed order, whether a file (or in-memory data) is theirs. The first that claims it reads it, and no other
// reader is asked, whether or not the read succeeds.
class ReaderRegistry {
public:
    // Makes one new, unloaded reader.
    using Factory = std::function<std::unique_ptr<AccelData>()>;

    explicit ReaderRegistry(std::vector<Factory> readers);

    // The program's readers in their search order.
    static ReaderRegistry Standard();

    // One new reader of each kind, in search order.
    std::vector<std::unique_ptr<AccelData>> GetAvailAccelDataTypes() const;

    // The session in the file, read by the first reader that claims it; the caller sets cancelled to false
    // first. Null with cancelled still false: no reader recognised the file. A runtime exception while the
    // claimant reads is shown to the user as its message, and gives null with cancelled set. A reader may set
    // cancelled itself (the user cancelled its dialog). Running out of memory while a reader tests or reads
    // the file is shown as OutOfMemoryMessage and gives null with cancelled set; any other exception while a
    // reader tests the file passes.
    std::unique_ptr<AccelData> GetFileAccelDataObject(const FolderItem& file, bool& cancelled) const;
    // What the user reads when a session named name (a file's name, a tutorial's title) does not fit in
    // memory.
    static QString OutOfMemoryMessage(const QString& name);
    // The session in a whole file's bytes held in memory, titled name; only readers that accept in-memory
    // data can claim it. Null when none does; exceptions pass to the caller.
    std::unique_ptr<AccelData> GetFileAccelDataObject(const QString& name, const QByteArray& data) const;

private:
    std::unique_ptr<AccelData> readFile(const FolderItem& file, bool& cancelled) const;

    std::vector<Factory> mReaders;
};
