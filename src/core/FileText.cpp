#include "core/FileText.h"

#include "core/LineStream.h"
#include "platform/LineSplitter.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

namespace {

// Encodings in which a line end is always the single byte it is in ASCII, so the
// bytes can be split before they are decoded.
bool splitsAsBytes(FileText::Encoding encoding) {
    return encoding == QStringConverter::Latin1 || encoding == QStringConverter::Utf8 ||
           encoding == QStringConverter::System;
}

bool endsWithLineEnd(QByteArrayView bytes) {
    return !bytes.isEmpty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

QStringList decodeLines(QByteArrayView bytes, FileText::Encoding encoding) {
    QStringList lines;
    QStringDecoder decoder(encoding);
    forEachLine(bytes, [&](QByteArrayView line) { lines.append(QString(decoder.decode(line))); });
    if (endsWithLineEnd(bytes)) {
        lines.append(QString());
    }
    return lines;
}

// The system's error number for a file that failed to open. Qt refuses a folder itself,
// after the system opened it, so errno tells nothing then.
int openErrorNumber(const QString& path, int error) {
    return error == 0 && QFileInfo(path).isDir() ? EISDIR : error;
}

std::unique_ptr<QFile> openForReading(const FolderItem& file) {
    auto stream = std::make_unique<QFile>(file.AbsolutePath());
    errno = 0;
    if (!stream->open(QIODevice::ReadOnly)) {
        throw IOException(
            QStringLiteral("Could not open \"%1\": %2").arg(file.AbsolutePath(), stream->errorString()),
            openErrorNumber(file.AbsolutePath(), errno));
    }
    return stream;
}

void checkRead(const QFile& stream) {
    if (stream.error() != QFileDevice::NoError) {
        throw IOException(
            QStringLiteral("Could not read \"%1\": %2").arg(stream.fileName(), stream.errorString()), errno);
    }
}

QByteArray readAllBytes(const FolderItem& file) {
    const std::unique_ptr<QFile> stream = openForReading(file);
    QByteArray bytes = stream->readAll();
    checkRead(*stream);
    return bytes;
}

} // namespace

FileText::FileText(const FolderItem& file, std::optional<Encoding> encoding) {
    if (file.IsNull()) {
        throw NilObjectException(QStringLiteral("No file to read text from"));
    }
    const Encoding chosen = encoding.value_or(QStringConverter::Latin1);
    if (splitsAsBytes(chosen)) {
        mFile = openForReading(file);
        mSize = mFile->size();
        mDecoder = QStringDecoder(chosen);
        // No line is cut, however long: the lines are the file's.
        mLines = std::make_unique<LineStream>(*mFile, LineStream::FinalLineEnd::GivesEmptyLine,
                                              std::numeric_limits<qsizetype>::max());
        checkRead(*mFile);
        return;
    }
    // Wide encodings spell a line end in several bytes: decode first, split the UTF-8.
    const QString text = QStringDecoder(chosen).decode(readAllBytes(file));
    mBytes = text.toUtf8();
    mSize = mBytes.size();
    mDecoder = QStringDecoder(QStringConverter::Utf8);
    mLines = std::make_unique<LineStream>(mBytes, LineStream::FinalLineEnd::GivesEmptyLine);
}

FileText::~FileText() = default;

QStringList FileText::SplitText(QByteArrayView bytes, std::optional<Encoding> encoding) {
    const Encoding chosen = encoding.value_or(QStringConverter::Latin1);
    if (splitsAsBytes(chosen)) {
        return decodeLines(bytes, chosen);
    }
    const QString text = QStringDecoder(chosen).decode(bytes);
    return decodeLines(text.toUtf8(), QStringConverter::Utf8);
}

bool FileText::IsEOF() const {
    return !mLines || mLines->AtEnd();
}

QByteArrayView FileText::ReadLineBytes() {
    if (IsEOF()) {
        return {};
    }
    const QByteArrayView line = mLines->ReadLine();
    if (mFile) {
        // A failed block read ends the stream as the file's end would: tell them apart.
        checkRead(*mFile);
    }
    return line;
}

QString FileText::ReadLine() {
    return mDecoder.decode(ReadLineBytes());
}

void FileText::Close() {
    mLines.reset();
    mFile.reset();
    mBytes.clear();
}
