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

// What an unpack has made, removed again unless the unpack was kept: for each entry the outermost part of
// its path that was not there before, or the file it replaced. Nothing is noted through a link, so the
// removal never reaches outside the folder.
class WrittenItems {
public:
    explicit WrittenItems(QString root) : mRoot(std::move(root)) {}
    ~WrittenItems() {
        if (!mKept) {
            removeAll();
        }
    }
    WrittenItems(const WrittenItems&) = delete;
    WrittenItems& operator=(const WrittenItems&) = delete;

    void Note(const QString& path, bool isFile) {
        QString item = mRoot;
        for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".")) {
                continue;
            }
            item += QLatin1Char('/') + part;
            const QFileInfo info(item);
            if (info.isSymLink()) {
                return; // libarchive refuses to write through it
            }
            if (!info.exists()) {
                mItems.append(item);
                return;
            }
        }
        if (isFile) {
            mItems.append(item);
        }
    }
    void Keep() { mKept = true; }

private:
    void removeAll() const {
        for (auto item = mItems.crbegin(); item != mItems.crend(); ++item) {
            const QFileInfo info(*item);
            if (info.isDir() && !info.isSymLink()) {
                QDir(*item).removeRecursively();
            } else {
                QFile::remove(*item);
            }
        }
    }

    QString mRoot;
    QStringList mItems;
    bool mKept = false;
};

// The bytes of file data an unpack may still write.
struct Budget {
    qint64 room;
    qint64 used = 0;
};

// False, with nothing past the budget written, when the entry would not fit. The end of the last block
// counts, so a gap between blocks costs what it costs on disk at most.
bool copyData(archive* in, archive* out, Budget& budget) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    qint64 entryEnd = 0;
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
        if (budget.used + entryEnd > budget.room) {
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
        archive_entry_update_pathname_utf8(entry, (root + QLatin1Char('/') + path).toUtf8().constData());
        written.Note(path, archive_entry_filetype(entry) == AE_IFREG);
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN) {
            fail(out.get(), QStringLiteral("The update could not be unpacked"));
        }
        if (!copyData(in.get(), out.get(), budget)) {
            return budget.room < updateRoom ? Outcome::LargerThanFreeSpace : Outcome::LargerThanAnUpdate;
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
