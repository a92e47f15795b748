#include "update/UpdateArchive.h"

#include "platform/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

struct ReadArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
using ReadArchive = std::unique_ptr<archive, ReadArchiveFree>;
using WriteArchive = std::unique_ptr<archive, WriteArchiveFree>;

[[noreturn]] void fail(archive* a, const QString& what) {
    const char* reason = archive_error_string(a);
    throw IOException(what + QStringLiteral(": ") +
                      (reason ? QString::fromLocal8Bit(reason) : QStringLiteral("unknown error")));
}

QString entryPath(archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
        return QString::fromUtf8(utf8);
    }
    const char* raw = archive_entry_pathname(entry);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

// A path that stays inside the folder it is unpacked into: relative, without "..", without NUL.
bool isInsidePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) {
        return false;
    }
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !parts.isEmpty() && !parts.contains(QStringLiteral(".."));
}

// Plain files and folders only: links could point anywhere, and an installer archive needs no devices.
bool isPlainEntry(archive_entry* entry) {
    const mode_t type = archive_entry_filetype(entry);
    return (type == AE_IFREG || type == AE_IFDIR) && archive_entry_hardlink(entry) == nullptr &&
           archive_entry_symlink(entry) == nullptr;
}

// What an unpack has made, removed again unless the unpack was kept. An item is noted only once this unpack
// has made or written it, never before: an entry libarchive refuses must not take what was there with it.
// Nothing is noted through a link, so the removal never reaches outside the folder.
class WrittenItems {
public:
    // What an entry may make: the outermost part of its path that is not a folder yet, or nothing when its
    // whole path is folders already (a folder that was there is never noted).
    struct Candidate {
        QString item;
        bool existed = false; // a file or other non-folder was there
    };

    explicit WrittenItems(QString root) : mRoot(std::move(root)) {}
    ~WrittenItems() {
        if (!mKept) {
            removeAll();
        }
    }
    WrittenItems(const WrittenItems&) = delete;
    WrittenItems& operator=(const WrittenItems&) = delete;

    // Taken before libarchive writes the entry's header.
    Candidate Before(const QString& path) const {
        QString item = mRoot;
        for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".")) {
                continue;
            }
            item += QLatin1Char('/') + part;
            const QFileInfo info(item);
            if (info.isSymLink()) {
                return {}; // libarchive refuses to write through it
            }
            if (!info.isDir()) {
                return {item, info.exists()};
            }
        }
        return {};
    }

    // After the header: a new item counts once it is there, even from a header that failed after making
    // parent folders; what was there counts only once libarchive has replaced it, by a folder or by the
    // entry whose header it wrote.
    void After(const Candidate& candidate, bool headerWritten) {
        if (candidate.item.isEmpty()) {
            return;
        }
        const QFileInfo info(candidate.item);
        if (info.isSymLink() || !info.exists() || (candidate.existed && !headerWritten && !info.isDir())) {
            return;
        }
        // A folder here is this unpack's own: there was none before.
        mItems.append({candidate.item, info.isDir()});
    }
    void Keep() { mKept = true; }

private:
    struct Item {
        QString path;
        bool folder;
    };

    void removeAll() const {
        for (auto item = mItems.crbegin(); item != mItems.crend(); ++item) {
            const QFileInfo info(item->path);
            if (info.isDir() && !info.isSymLink()) {
                // Only a folder this unpack made goes with what is in it.
                if (item->folder) {
                    QDir(item->path).removeRecursively();
                }
            } else {
                QFile::remove(item->path);
            }
        }
    }

    QString mRoot;
    QList<Item> mItems;
    bool mKept = false;
};

// The bytes an unpack may still write.
struct Budget {
    qint64 room;
    qint64 used = 0;

    bool Fits(qint64 bytes) const { return bytes <= room - used; }
};

// A folder takes a block on disk (4 KiB on the usual file systems) though its entry takes a few dozen bytes
// in the archive: many of them are a bomb of their own.
constexpr qint64 kFolderBytes = 4096;

// What an entry takes before any of its data is written: libarchive extends a file to the size its header
// declares, whatever data follows.
qint64 declaredBytes(archive_entry* entry) {
    if (archive_entry_filetype(entry) == AE_IFDIR) {
        return kFolderBytes;
    }
    return archive_entry_size_is_set(entry) ? std::max<qint64>(archive_entry_size(entry), 0) : 0;
}

// False, with nothing past the budget written, when the entry would not fit. The entry is charged what it
// declared, or the end of its last block when that is further, so a gap between blocks costs what it costs on
// disk at most.
bool copyData(archive* in, archive* out, Budget& budget, qint64 declared) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    qint64 entryEnd = declared;
    for (;;) {
        const int result = archive_read_data_block(in, &block, &size, &offset);
        if (result == ARCHIVE_EOF) {
            budget.used += entryEnd;
            return true;
        }
        if (result < ARCHIVE_WARN) {
            fail(in, QStringLiteral("The update archive is damaged"));
        }
        entryEnd = std::max(entryEnd, static_cast<qint64>(offset) + static_cast<qint64>(size));
        if (!budget.Fits(entryEnd)) {
            return false;
        }
        if (archive_write_data_block(out, block, size, offset) < ARCHIVE_WARN) {
            fail(out, QStringLiteral("The update could not be unpacked"));
        }
    }
}

} // namespace

qint64 UpdateArchive::FreeSpace(const FolderItem& folder) {
    const QStorageInfo storage(folder.AbsolutePath());
    const qint64 available = storage.isValid() ? storage.bytesAvailable() : -1;
    return available >= 0 ? available : std::numeric_limits<qint64>::max();
}

UpdateArchive::Outcome UpdateArchive::Unpack(const FolderItem& archiveFile, const FolderItem& folder,
                                             qint64 freeSpace) {
    // Entries are written at absolute paths under the folder's real path, so the process's working folder
    // is never changed and no link in the folder's own path trips the link check.
    const QString root = QFileInfo(folder.AbsolutePath()).canonicalFilePath();
    if (root.isEmpty()) {
        throw IOException(QStringLiteral("The update folder is missing: ") + folder.AbsolutePath());
    }
    const qint64 updateRoom = kMaxExpansion * QFileInfo(archiveFile.AbsolutePath()).size();
    Budget budget{std::min(updateRoom, freeSpace)};
    auto pastTheBound = [&budget, updateRoom] {
        return budget.room < updateRoom ? Outcome::LargerThanFreeSpace : Outcome::LargerThanAnUpdate;
    };
    // Made before the archives, so it removes what they wrote only once they have let go of it.
    WrittenItems written(root);
    const ReadArchive in(archive_read_new());
    const WriteArchive out(archive_write_disk_new());
    archive_read_support_format_zip(in.get());
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                  ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_filename(in.get(), QFile::encodeName(archiveFile.AbsolutePath()).constData(),
                                   64 * 1024) != ARCHIVE_OK) {
        fail(in.get(), QStringLiteral("The update archive cannot be read"));
    }
    archive_entry* entry = nullptr;
    for (;;) {
        const int result = archive_read_next_header(in.get(), &entry);
        if (result == ARCHIVE_EOF) {
            break;
        }
        if (result < ARCHIVE_WARN) {
            fail(in.get(), QStringLiteral("The update archive is damaged"));
        }
        const QString path = entryPath(entry);
        if (!isInsidePath(path) || !isPlainEntry(entry)) {
            continue; // its data is skipped by the next header
        }
        const qint64 declared = declaredBytes(entry);
        if (!budget.Fits(declared)) {
            return pastTheBound();
        }
        archive_entry_update_pathname_utf8(entry, (root + QLatin1Char('/') + path).toUtf8().constData());
        const WrittenItems::Candidate candidate = written.Before(path);
        const bool headerWritten = archive_write_header(out.get(), entry) >= ARCHIVE_WARN;
        written.After(candidate, headerWritten);
        if (!headerWritten) {
            fail(out.get(), QStringLiteral("The update could not be unpacked"));
        }
        if (!copyData(in.get(), out.get(), budget, declared)) {
            return pastTheBound();
        }
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN) {
            fail(out.get(), QStringLiteral("The update could not be unpacked"));
        }
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK) {
        fail(out.get(), QStringLiteral("The update could not be unpacked"));
    }
    written.Keep();
    return Outcome::Unpacked;
}
