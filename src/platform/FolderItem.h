#pragma once

#include <QString>

// A reference to a file or folder by its absolute path; the item need not exist.
// A default-constructed item is nil: it refers to nothing, and operations that the
// program relies on failing for nil check IsNull first.
class FolderItem {
public:
    FolderItem() = default;
    // A relative path is taken against the current directory; the path is cleaned
    // (no doubled or trailing "/", no "." or "..").
    explicit FolderItem(const QString& path);

    // The item at a "file:" URL, or nil when the text is no local file URL or the
    // folder that would hold the item does not exist.
    static FolderItem FromURLPath(const QString& urlPath);

    bool IsNull() const { return mPath.isEmpty(); }

    // The absolute POSIX path. On Linux the shell path is this path as it stands:
    // nothing is backslash-escaped.
    const QString& AbsolutePath() const { return mPath; }
    const QString& ShellPath() const { return mPath; }
    // The "file:" URL of the item, percent-encoded.
    QString URLPath() const;

    QString Name() const;
    // The containing folder; nil for the root folder and for nil.
    FolderItem Parent() const;
    // The item called name inside this folder (which need not exist).
    FolderItem Child(const QString& name) const;

    bool Exists() const;
    bool IsFolder() const;
    // Creates this item as a folder (its parent must exist); true when it then exists as one.
    bool CreateAsFolder() const;

    bool operator==(const FolderItem&) const = default;

private:
    QString mPath;
};
