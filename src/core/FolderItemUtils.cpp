/*
 * Builds unique file names and walks or builds absolute paths one component at a time over
 * FolderItem. Paths are split on "/" as plain text, and requireItem turns a nil item into
 * NilObjectException where an item is needed.
 */
#include "core/FolderItemUtils.h"

#include "platform/RuntimeException.h"

#include <QStringList>

namespace {

const QChar kSlash = QLatin1Char('/');

void requireItem(const FolderItem& item, const char* operation) {
    if (item.IsNull()) {
        throw NilObjectException(QStringLiteral("%1 was given a nil folder item").arg(QLatin1String(operation)));
    }
}

// Moves into the named child folder, creating it when missing; nil when a file is
// in the way or the folder cannot be made.
FolderItem enterOrCreateFolder(const FolderItem& folder, const QString& name) {
    const FolderItem child = folder.Child(name);
    if (child.Exists()) {
        return child.IsFolder() ? child : FolderItem();
    }
    // Whether the folder was made is told by asking for the child again afterwards, not by this
    // call.
    child.CreateAsFolder();
    return folder.Child(name).IsFolder() ? child : FolderItem();
}

} // namespace

namespace FolderItemUtils {

FolderItem MakeUnique(const FolderItem& file) {
    requireItem(file, "MakeUnique");
    if (!file.Exists()) {
        return file;
    }
    const QString name = file.Name();
    // The last dot splits the name: "archive.tar.gz" gives "archive.tar 1.gz", and ".hidden" gives
    // base "" and " 1.hidden".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    const FolderItem folder = file.Parent();
    for (qint64 n = 1;; ++n) {
        const FolderItem candidate = folder.Child(base + QLatin1Char(' ') + QString::number(n) + extension);
        if (!candidate.Exists()) {
            return candidate;
        }
    }
}

FolderItem SafeShellPathGetFolderItem(const QString& path) {
    if (!path.startsWith(kSlash)) {
        return {};
    }
    // "/a/b/c.txt" splits into "", "a", "b", "c.txt": the leading empty piece goes, "c.txt" is the
    // leaf, and a and b are entered or made below "/".
    QStringList components = path.split(kSlash);
    components.removeFirst();
    const QString leaf = components.takeLast();
    if (leaf.isEmpty()) {
        return {};
    }
    FolderItem folder(QStringLiteral("/"));
    for (const QString& component : components) {
        folder = enterOrCreateFolder(folder, component);
        if (folder.IsNull()) {
            return {};
        }
    }
    return folder.Child(leaf);
}

QString ShellPathChild(const QString& path, const QString& name) {
    QStringList components = path.split(kSlash);
    QString cleanName = name;
    cleanName.remove(kSlash);
    // A trailing slash leaves an empty last piece, which the name replaces: "/home/u/" and
    // "/home/u" both give "/home/u/run" for "run".
    if (components.last().isEmpty()) {
        components.last() = cleanName;
    } else {
        components.append(cleanName);
    }
    return components.join(kSlash);
}

QString ShellPathNoEscapes(const FolderItem& item) {
    requireItem(item, "ShellPathNoEscapes");
    return item.ShellPath();
}

QString UnescapeShellPath(const QString& path) {
    QStringList pieces = path.split(QLatin1Char('\\'));
    for (QString& piece : pieces) {
        // An empty piece lies between two adjacent backslashes, so it stands for one literal
        // backslash: "a\\b" splits into "a", "", "b" and joins to "a\b".
        if (piece.isEmpty()) {
            piece = QStringLiteral("\\");
        }
    }
    return path.isEmpty() ? path : pieces.join(QString());
}

} // namespace FolderItemUtils
