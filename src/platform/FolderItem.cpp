#include "platform/FolderItem.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kRoot = QStringLiteral("/");

} // namespace

FolderItem::FolderItem(const QString& path) {
    if (!path.isEmpty()) {
        mPath = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    }
}

FolderItem FolderItem::FromURLPath(const QString& urlPath) {
    const QUrl url(urlPath, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) {
        return {};
    }
    const QString localPath = url.toLocalFile();
    if (!localPath.startsWith(kRoot)) {
        return {};
    }
    FolderItem item(localPath);
    const FolderItem parent = item.Parent();
    if (!parent.IsNull() && !parent.IsFolder()) {
        return {};
    }
    return item;
}

QString FolderItem::URLPath() const {
    if (IsNull()) {
        return {};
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
    const qsizetype slash = mPath.lastIndexOf(QLatin1Char('/'));
    return FolderItem(slash <= 0 ? kRoot : mPath.left(slash));
}

FolderItem FolderItem::Child(const QString& name) const {
    if (IsNull()) {
        return {};
    }
    return FolderItem(mPath == kRoot ? kRoot + name : mPath + QLatin1Char('/') + name);
}

bool FolderItem::Exists() const { return !IsNull() && QFileInfo::exists(mPath); }

bool FolderItem::IsFolder() const { return !IsNull() && QFileInfo(mPath).isDir(); }

bool FolderItem::CreateAsFolder() const {
    if (IsNull()) {
        return false;
    }
    QDir().mkdir(mPath);
    return IsFolder();
}
