#pragma once

#include <QByteArray>
#include <QString>

// How a downloaded session's file is named from its session header block: the session's name, a blank,
// its second name and the extension, with ":" made "_"; filed under year and month folders when asked.
namespace GTPRRSessionNaming {

// The zero-terminated text of the header field at offset, read no further than the field's end (a
// missing terminator ends at the field's width). Bytes other than printable ASCII become "_", so that a
// file name never holds control or non-ASCII bytes.
QString FieldText(const QByteArray& headerBlock, int offset, int width);
// "<name> <second name><extension>", ":" replaced by "_".
QString FileName(const QByteArray& headerBlock, const QString& extension);
// The path of the session's file below folderPath: inside "<year>/<month>" when organized (year
// 2000 + byte 65 in four digits, month byte 63 in two). Each "/" of the name is dropped.
QString FilePath(const QString& folderPath, const QByteArray& headerBlock, bool organized,
                 const QString& extension);

} // namespace GTPRRSessionNaming
