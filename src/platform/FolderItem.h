#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// A reference to a file or folder by its absolute path; the item need not exist.
// A default-constructed item is nil: it refers to nothing, and operations that the
// program relies on failing for nil check IsNull first.
//
// Linux names files by bytes, while Qt decodes them as UTF-8 and turns bytes that are no
// UTF-8 into U+FFFD, so such a name cannot be opened again from its text. An item made
// from the system's bytes (FromNativePath, FromURLPath, FromShownPath) keeps those bytes
// when the text loses them: its AbsolutePath and Name are the text shown to the user,
// NativePath is what the system knows it by. `OpenableName` gives Qt a way to open it.
class FolderItem {
public:
    FolderItem() = default;
    // A relative path is taken against the current directory; the path is cleaned
    // (no doubled or trailing "/", no "." or "..").
    explicit FolderItem(const QString& path);

    // The item at a path given as the system's bytes (a program argument, a directory
    // entry, a URL's decoded bytes); a relative path is taken against the current directory.
    static FolderItem FromNativePath(const QByteArray& path);
    // The local file a URL names (a dropped file), or nil for any other URL. Percent-encoded
    // bytes that are no UTF-8 are kept.
    static FolderItem FromLocalURL(const QUrl& url);
    // The item at a "file:" URL, or nil when the text is no local file URL or the
    // folder that would hold the item does not exist. Percent-encoded bytes that are no
    // UTF-8 are kept.
    static FolderItem FromURLPath(const QString& urlPath);
    // The item a path as shown names (a file dialog's answer, where Qt has already put
    // U+FFFD in place of undecodable bytes): each part that exists under no name of
    // its text is found among its folder's entries shown the same way; when none or
    // several are, the item stays as the text says.
    static FolderItem FromShownPath(const QString& path);

    bool IsNull() const { return mPath.isEmpty(); }

    // The absolute POSIX path as text. On Linux the shell path is this path as it stands:
    // nothing is backslash-escaped.
    const QString& AbsolutePath() const { return mPath; }
    const QString& ShellPath() const { return mPath; }
    // The path as the system's bytes.
    QByteArray NativePath() const;
    // True when the text of the path does not name the file (its bytes are no UTF-8):
    // Qt's file classes cannot open AbsolutePath.
    bool HasNativeOnlyName() const { return !mNative.isEmpty(); }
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
    // The path's bytes, kept only when decoding mPath does not give them back.
    QByteArray mNative;
};
