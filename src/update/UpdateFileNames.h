#pragma once

#include "platform/FolderItem.h"

#include <QString>

// The names the update download gives its files. The address comes over the network, so a name taken from
// it must never lead out of the download folder or name the folder itself.
namespace UpdateFileNames {

// Used when the address names no usable file.
inline const QString kFallbackArchiveName = QStringLiteral("update.zip");

// The last part of the address's path (query and fragment left out), percent escapes resolved:
// "http://host/get/Velmora%202.1.zip?from=menu" gives "Velmora 2.1.zip". An empty part, ".", "..", or a
// part whose decoded name holds "/" or a NUL gives kFallbackArchiveName.
QString DownloadFileName(const QString& url);

// The installer package unpacked beside an archive: the same folder, the archive's name with its last
// extension replaced by ".deb" ("Velmora 2.1.zip" gives "Velmora 2.1.deb"; "update" gives "update.deb").
FolderItem PackageFile(const FolderItem& archive);

} // namespace UpdateFileNames
