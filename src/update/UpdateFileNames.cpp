#include "update/UpdateFileNames.h"

#include <QUrl>

QString UpdateFileNames::DownloadFileName(const QString& url) {
    // Encoded, so that an escaped "/" stays inside its part until the part is decoded.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString name = QUrl::fromPercentEncoding(path.section(QLatin1Char('/'), -1).toUtf8());
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(0))) {
        return kFallbackArchiveName;
    }
    return name;
}

FolderItem UpdateFileNames::PackageFile(const FolderItem& archive) {
    const QString name = archive.Name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not an extension.
    const QString base = dot > 0 ? name.left(dot) : name;
    return archive.Parent().Child(base + QStringLiteral(".deb"));
}
