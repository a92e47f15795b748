#pragma once

#include "core/XmlDictionaryExt.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"

#include <QByteArray>

// One of the program's settings files: a dictionary in the XML dictionary format, printed one element per
// line. Files are replaced atomically and only when their text changes, and a file that cannot be read is
// never silently lost: it is kept beside the original as "<name>.bad" before anything replaces it.
namespace SettingsFile {

// The dictionary in the file; null when the file does not exist or cannot be read or parsed. A file that
// exists but cannot be parsed is first copied to "<name>.bad" (replacing an older copy).
DictionaryPtr Load(const FolderItem& file,
                   const XmlDictionaryExt::FolderItemResolutionDelegate& resolver = {});

// The printed text of the dictionary, as it is stored.
QByteArray Text(const Dictionary& dictionary);

// Writes text unless the file already holds exactly that text. The old file is replaced in one step, so a
// failed write leaves it as it was. True when the file holds the text afterwards.
bool WriteIfChanged(const FolderItem& file, const QByteArray& text);

} // namespace SettingsFile
