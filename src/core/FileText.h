#pragma once

#include "platform/FolderItem.h"

#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <optional>

class LineStream;
class QFile;

// Serves a text file line by line, with every line ending (LF, CR LF or a lone CR)
// treated alike. In an encoding that spells a line end as one byte (Latin-1, UTF-8)
// the file is read in blocks as the lines are asked for, so an hour-long log never
// sits in memory whole beside the samples read from it; the file stays open until
// the reader is closed or destroyed. A wide encoding is read and decoded whole when
// the reader is made. A line is decoded only when it is read.
class FileText {
public:
    using Encoding = QStringConverter::Encoding;

    // Raises NilObjectException for a nil item and IOException (carrying the
    // system's error number) when the file cannot be opened or read; a read that
    // fails later raises IOException from the read of the line it reaches. Without
    // an encoding the bytes are taken as Latin-1, which keeps every byte.
    explicit FileText(const FolderItem& file, std::optional<Encoding> encoding = std::nullopt);
    ~FileText();
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    // The lines a reader holds for these bytes: a text that ends with a line ending
    // has an empty last line; an empty text has no line.
    static QStringList SplitText(QByteArrayView bytes, std::optional<Encoding> encoding = std::nullopt);

    // The next line and a step on; "" and no change once all lines were read.
    // An empty line also reads as "", so the end is told by IsEOF().
    QString ReadLine();
    // The same line as bytes (Latin-1 or UTF-8 as the encoding gives, UTF-8 for a wide
    // one), valid until the next read: a reader converts only the fields it uses.
    QByteArrayView ReadLineBytes();
    // The size of the text in bytes (all lines with their line ends).
    qsizetype Size() const { return mSize; }
    // True when all lines have been read (the framework's EOF).
    bool IsEOF() const;
    // Drops the lines: afterwards IsEOF() is true and ReadLine() gives "".
    void Close();

private:
    // The file while it is read in blocks.
    std::unique_ptr<QFile> mFile;
    // The whole text of a wide encoding, as UTF-8.
    QByteArray mBytes;
    qsizetype mSize = 0;
    QStringDecoder mDecoder;
    std::unique_ptr<LineStream> mLines;
};
