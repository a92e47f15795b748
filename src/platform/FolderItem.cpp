/*
 * Turns paths into absolute, cleaned form, either as Qt text or, when a name's bytes are no UTF-8,
 * as raw bytes kept beside that text. The builders from bytes and from URLs without a host end in
 * FromNativePath, which keeps the bytes only when decoding and re-encoding the text changes them.
 * Queries and creation then use POSIX stat and mkdir on those bytes, and Qt's file classes on the
 * text otherwise. FromShownPath repairs text holding U+FFFD by walking the path part by part and
 * matching each missing part against its folder's directory entries.
 */
#include "platform/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

const QString kRoot = QStringLiteral("/");

QByteArray workingFolder() {
    // getcwd with a null buffer allocates one as large as needed, which is freed below; when it
    // fails, Qt's current path is used instead.
    char* folder = getcwd(nullptr, 0);
    if (!folder) {
        return QFile::encodeName(QDir::currentPath());
    }
    QByteArray bytes(folder);
    std::free(folder);
    return bytes;
}

QByteArray absoluteCleanPath(const QByteArray& path) {
    // A relative path is joined to the working folder's bytes, never through text, so undecodable
    // bytes survive the join.
    const QByteArray absolute = path.startsWith('/') ? path : workingFolder() + '/' + path;
    // Latin-1 gives each byte a character of its own and back, so Qt's cleaning works on the bytes
    // themselves.
    return QDir::cleanPath(QString::fromLatin1(absolute)).toLatin1();
}

bool statNative(const QByteArray& path, struct stat& status) {
    return ::stat(path.constData(), &status) == 0;
}

bool entryExists(const QByteArray& path) {
    struct stat status {};
    // lstat, so a dangling symbolic link still counts as an existing entry while the path is
    // rebuilt.
    return ::lstat(path.constData(), &status) == 0;
}

// The one entry of folder whose name reads as shown; none when no entry or several do.
std::optional<QByteArray> uniqueEntryShownAs(const QByteArray& folder, const QString& shown) {
    DIR* listing = ::opendir(folder.isEmpty() ? "/" : folder.constData());
    if (!listing) {
        return std::nullopt;
    }
    std::optional<QByteArray> found;
    int matches = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (QFile::decodeName(entry->d_name) == shown) {
            found = QByteArray(entry->d_name);
            ++matches;
        }
    }
    ::closedir(listing);
    // Two entries whose different invalid bytes decode to the same text make the choice ambiguous,
    // so neither is taken.
    return matches == 1 ? found : std::nullopt;
}

} // namespace

FolderItem::FolderItem(const QString& path) {
    if (!path.isEmpty()) {
        mPath = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    }
}

FolderItem FolderItem::FromNativePath(const QByteArray& path) {
    if (path.isEmpty()) {
        return {};
    }
    const QByteArray native = absoluteCleanPath(path);
    FolderItem item;
    item.mPath = QFile::decodeName(native);
    // Example: bytes that are valid UTF-8 come back unchanged, so mNative stays empty and the item
    // behaves as a plain text path.
    if (QFile::encodeName(item.mPath) != native) {
        item.mNative = native;
    }
    return item;
}

FolderItem FolderItem::FromLocalURL(const QUrl& url) {
    if (!url.isValid() || !url.isLocalFile()) {
        return {};
    }
    const QString localPath = url.toLocalFile();
    if (!localPath.startsWith(kRoot)) {
        return {};
    }
    // The local file's text has U+FFFD for bytes that are no UTF-8; the encoded path still holds them.
    return url.host().isEmpty()
               ? FromNativePath(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()))
               : FolderItem(localPath);
}

FolderItem FolderItem::FromURLPath(const QString& urlPath) {
    const FolderItem item = FromLocalURL(QUrl(urlPath, QUrl::StrictMode));
    if (item.IsNull()) {
        return {};
    }
    const FolderItem parent = item.Parent();
    // A nil parent passes; any other parent must already exist as a folder.
    if (!parent.IsNull() && !parent.IsFolder()) {
        return {};
    }
    return item;
}

FolderItem FolderItem::FromShownPath(const QString& path) {
    const FolderItem shown(path);
    // Only a path that is missing and holds U+FFFD is searched for; anything else is returned as
    // typed.
    if (shown.IsNull() || shown.Exists() || !shown.mPath.contains(QChar::ReplacementCharacter)) {
        return shown;
    }
    QByteArray found;
    for (const QString& part : shown.mPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // found starts empty, so the first part gives "/part", and an empty folder is listed as
        // the root.
        QByteArray next = found + '/' + QFile::encodeName(part);
        if (!entryExists(next)) {
            const std::optional<QByteArray> entry = uniqueEntryShownAs(found, part);
            if (!entry) {
                return shown;
            }
            next = found + '/' + *entry;
        }
        found = next;
    }
    return FromNativePath(found);
}

QByteArray FolderItem::NativePath() const {
    return HasNativeOnlyName() ? mNative : QFile::encodeName(mPath);
}

QString FolderItem::URLPath() const {
    if (IsNull()) {
        return {};
    }
    if (HasNativeOnlyName()) {
        return QStringLiteral("file://") + QString::fromLatin1(mNative.toPercentEncoding("/"));
    }
    return QString::fromLatin1(QUrl::fromLocalFile(mPath).toEncoded());
}

QString FolderItem::Name() const {
    if (mPath == kRoot) {
        return {};
    }
    return mPath.mid(mPath.lastIndexOf(QLatin1Char('/')) + 1);
}

FolderItem FolderItem::Parent() const {
    if (IsNull() || mPath == kRoot) {
        return {};
    }
    if (HasNativeOnlyName()) {
        const qsizetype slash = mNative.lastIndexOf('/');
        // A slash at index 0 means the parent is the root: "/x" gives "/".
        return FromNativePath(slash <= 0 ? QByteArray("/") : mNative.left(slash));
    }
    const qsizetype slash = mPath.lastIndexOf(QLatin1Char('/'));
    return FolderItem(slash <= 0 ? kRoot : mPath.left(slash));
}

FolderItem FolderItem::Child(const QString& name) const {
    if (IsNull()) {
        return {};
    }
    if (HasNativeOnlyName()) {
        return FromNativePath(mNative + '/' + QFile::encodeName(name));
    }
    return FolderItem(mPath == kRoot ? kRoot + name : mPath + QLatin1Char('/') + name);
}

bool FolderItem::Exists() const {
    if (!HasNativeOnlyName()) {
        return !IsNull() && QFileInfo::exists(mPath);
    }
    struct stat status {};
    return statNative(mNative, status);
}

bool FolderItem::IsFolder() const {
    if (!HasNativeOnlyName()) {
        return !IsNull() && QFileInfo(mPath).isDir();
    }
    struct stat status {};
    return statNative(mNative, status) && S_ISDIR(status.st_mode);
}

bool FolderItem::CreateAsFolder() const {
    if (IsNull()) {
        return false;
    }
    if (HasNativeOnlyName()) {
        ::mkdir(mNative.constData(), 0777);
    } else {
        QDir().mkdir(mPath);
    }
    // The result is checked instead of mkdir's return, so a folder that already existed also
    // counts as success.
    return IsFolder();
}
