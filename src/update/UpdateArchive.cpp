#include "update/UpdateArchive.h"

#include "platform/RuntimeException.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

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

void copyData(archive* in, archive* out) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int result = archive_read_data_block(in, &block, &size, &offset);
        if (result == ARCHIVE_EOF) {
            return;
        }
        if (result < ARCHIVE_WARN) {
            fail(in, QStringLiteral("The update archive is damaged"));
        }
        if (archive_write_data_block(out, block, size, offset) < ARCHIVE_WARN) {
            fail(out, QStringLiteral("The update could not be unpacked"));
        }
    }
}

} // namespace

void UpdateArchive::Unpack(const FolderItem& archiveFile, const FolderItem& folder) {
    // Entries are written at absolute paths under the folder's real path, so the process's working folder
    // is never changed and no link in the folder's own path trips the link check.
    const QString root = QFileInfo(folder.AbsolutePath()).canonicalFilePath();
    if (root.isEmpty()) {
        throw IOException(QStringLiteral("The update folder is missing: ") + folder.AbsolutePath());
    }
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
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN) {
            fail(out.get(), QStringLiteral("The update could not be unpacked"));
        }
        copyData(in.get(), out.get());
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN) {
            fail(out.get(), QStringLiteral("The update could not be unpacked"));
        }
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK) {
        fail(out.get(), QStringLiteral("The update could not be unpacked"));
    }
}
