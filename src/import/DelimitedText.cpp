#include "import/DelimitedText.h"

#include "core/IntegerMath.h"
#include "data/DataException.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

constexpr char kQuote = '"';

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The physical memory of the machine; a generous guess when the system does not say.
qint64 physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return qint64(4) << 30;
    }
    return qint64(pages) * pageSize;
}

const char* findDelimiter(const char* p, const char* end, QByteArrayView delimiter) {
    if (delimiter.isEmpty()) {
        return end;
    }
    if (delimiter.size() == 1) {
        const void* hit = std::memchr(p, delimiter.front(), static_cast<size_t>(end - p));
        return hit ? static_cast<const char*>(hit) : end;
    }
    const auto hit = std::search(p, end, delimiter.begin(), delimiter.end());
    return hit;
}

} // namespace

DelimitedText::DelimitedText(QByteArray bytes, QByteArrayView delimiter) : mBytes(std::move(bytes)) {
    Parse(delimiter);
}

qint64 DelimitedText::MaxFileSize() {
    // Cells are addressed by 32-bit offsets; and the text, its cells and the session made from it must fit.
    return std::min<qint64>(std::numeric_limits<uint32_t>::max() - 1, physicalMemory() / 4);
}

DelimitedText DelimitedText::ReadFile(const FolderItem& file, QByteArrayView delimiter) {
    QFile input(file.AbsolutePath());
    if (!input.open(QIODevice::ReadOnly)) {
        throw IOException(
            QStringLiteral("The file \"%1\" could not be opened: %2").arg(file.Name(), input.errorString()));
    }
    if (input.size() > MaxFileSize()) {
        throw DataException(QStringLiteral("The file \"%1\" is too large to import (%2 MB; at most %3 MB).")
                                .arg(file.Name())
                                .arg(input.size() >> 20)
                                .arg(MaxFileSize() >> 20));
    }
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        throw IOException(
            QStringLiteral("The file \"%1\" could not be read: %2").arg(file.Name(), input.errorString()));
    }
    return DelimitedText(FromUtf16(std::move(bytes)), delimiter);
}

namespace {

bool startsWithUtf16Mark(QByteArrayView bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

bool DelimitedText::HoldsText(const FolderItem& file) {
    QFile input(file.AbsolutePath());
    if (!input.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray head = input.read(4096);
    if (input.error() != QFileDevice::NoError) {
        return true;
    }
    return !head.isEmpty() && (startsWithUtf16Mark(head) || !head.contains('\0'));
}

QByteArray DelimitedText::FromUtf16(QByteArray bytes) {
    if (!startsWithUtf16Mark(bytes)) {
        return bytes;
    }
    // The decoder reads the mark for the byte order and drops it.
    QStringDecoder decoder(QStringDecoder::Utf16);
    const QString text = decoder.decode(bytes);
    return text.toLatin1();
}

void DelimitedText::Parse(QByteArrayView delimiter) {
    char* const begin = mBytes.data();
    char* const end = begin + mBytes.size();

    // Count first, so that the row lists are allocated once.
    qsizetype lineEnds = 0;
    for (const char* p = begin; p < end; ++p) {
        lineEnds += (*p == '\n' || *p == '\r') ? 1 : 0;
    }
    mRowStarts.reserve(static_cast<size_t>(lineEnds + 1));
    mRowCellCounts.reserve(static_cast<size_t>(lineEnds + 1));

    bool everyLastFieldEmpty = true;
    char* lineStart = begin;
    char* p = begin;
    while (p < end) {
        if (*p != '\n' && *p != '\r') {
            ++p;
            continue;
        }
        char* const lineEnd = p;
        p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        ParseLine(lineStart, lineEnd, delimiter, everyLastFieldEmpty);
        lineStart = p;
    }
    if (lineStart < end) {
        ParseLine(lineStart, end, delimiter, everyLastFieldEmpty);
    }
    if (!mRowCellCounts.empty() && everyLastFieldEmpty) {
        DropTrailingEmptyColumn();
    }
}

void DelimitedText::ParseLine(char* line, char* lineEnd, QByteArrayView delimiter,
                              bool& everyLastFieldEmpty) {
    while (line < lineEnd && isBlank(*line)) {
        ++line;
    }
    while (lineEnd > line && isBlank(lineEnd[-1])) {
        --lineEnd;
    }
    // The cleaned cells are written one after the other from the line's start, each followed by a NUL: a
    // cell is never longer than the text it came from, and a delimiter takes at least a byte, so the writing
    // never overtakes the reading, and the last NUL lands at the latest on the line end (or on the NUL that
    // follows the buffer's last byte).
    const char* const base = mBytes.constData();
    char* write = line;
    mRowStarts.push_back(static_cast<uint32_t>(write - base));
    mLineCellStarts.clear();
    bool nulInCell = false;
    uint32_t fields = 0;
    char* field = line;
    while (true) {
        char* pieceEnd = const_cast<char*>(findDelimiter(field, lineEnd, delimiter));
        size_t length = 0;
        if (field < pieceEnd && *field == kQuote) {
            length = CleanQuotedField(write, field, pieceEnd, lineEnd, delimiter);
        } else {
            const char* first = field;
            const char* last = pieceEnd;
            while (first < last && isBlank(*first)) {
                ++first;
            }
            while (last > first && isBlank(last[-1])) {
                --last;
            }
            length = static_cast<size_t>(last - first);
            std::memmove(write, first, length);
        }
        mLineCellStarts.push_back(static_cast<uint32_t>(write - base));
        nulInCell = nulInCell || std::memchr(write, '\0', length) != nullptr;
        write += length;
        if (write < base + mBytes.size()) {
            *write = '\0';
        }
        ++write;
        ++fields;
        if (pieceEnd == lineEnd) {
            everyLastFieldEmpty = everyLastFieldEmpty && length == 0;
            break;
        }
        field = pieceEnd + delimiter.size();
    }
    if (nulInCell) {
        mLineCellStarts.push_back(static_cast<uint32_t>(write - base));
        mRowsWithNul.emplace(static_cast<uint32_t>(mRowCellCounts.size()), mLineCellStarts);
    }
    mRowCellCounts.push_back(fields);
    mMaxColumns = std::max(mMaxColumns, static_cast<int32_t>(std::min<uint32_t>(fields, INT32_MAX)));
}

// Unquotes the field that begins at fieldStart, taking in the following pieces of the line as needed, and
// writes the result at target. It is never longer than the text it came from: quotes only go and a piece
// taken in brings its own delimiter along. pieceEnd moves to the end of the last piece taken in.
size_t DelimitedText::CleanQuotedField(char* target, const char* fieldStart, char*& pieceEnd, char* lineEnd,
                                       QByteArrayView delimiter) {
    // The field is text[first, text.size()): quotes come off by moving first and popping the back, so that a
    // field of many quotes costs no more than its length.
    std::string text(fieldStart, static_cast<size_t>(pieceEnd - fieldStart));
    size_t first = 0;
    while (first < text.size() && text[first] == kQuote) {
        while (pieceEnd != lineEnd && text.back() != kQuote) {
            char* const nextPiece = pieceEnd + delimiter.size();
            char* const nextEnd = const_cast<char*>(findDelimiter(nextPiece, lineEnd, delimiter));
            text.append(delimiter.data(), static_cast<size_t>(delimiter.size()));
            text.append(nextPiece, nextEnd);
            pieceEnd = nextEnd;
        }
        const bool closed = text.size() - first > 1 && text.back() == kQuote;
        ++first; // the opening quote; a lone quote is a complete, empty field
        if (closed) {
            text.pop_back();
        }
    }
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    while (text.size() > first && isBlank(text.back())) {
        text.pop_back();
    }
    const size_t length = text.size() - first;
    std::memcpy(target, text.data() + first, length);
    return length;
}

void DelimitedText::DropTrailingEmptyColumn() {
    --mMaxColumns;
    for (uint32_t& count : mRowCellCounts) {
        if (count > static_cast<uint32_t>(mMaxColumns)) {
            --count;
        }
    }
}

int32_t DelimitedText::CellCount(int32_t row) const {
    if (row < 0 || row > LastRow()) {
        return 0;
    }
    return static_cast<int32_t>(std::min<uint32_t>(mRowCellCounts[static_cast<size_t>(row)], INT32_MAX));
}

QByteArrayView DelimitedText::CellBytes(int32_t row, int32_t column) const {
    if (column < 0 || column >= CellCount(row)) {
        return {};
    }
    if (!mRowsWithNul.empty()) {
        if (const auto starts = mRowsWithNul.find(static_cast<uint32_t>(row)); starts != mRowsWithNul.end()) {
            const uint32_t start = starts->second[static_cast<size_t>(column)];
            return QByteArrayView(mBytes.constData() + start, starts->second[size_t(column) + 1] - 1 - start);
        }
    }
    const char* cell = RowCells(row);
    for (int32_t i = 0; i < column; ++i) {
        cell += std::strlen(cell) + 1;
    }
    return QByteArrayView(cell, static_cast<qsizetype>(std::strlen(cell)));
}

QString DelimitedText::GetCell(int32_t row, int32_t column) const {
    return QString::fromLatin1(CellBytes(row, column));
}

int32_t DelimitedText::ColumnWidth(const CharAdvances& advances, int32_t maxWidth, int32_t minWidth) const {
    const float widest = *std::max_element(advances.begin(), advances.end());
    int32_t width = 1;
    for (int32_t row = 0; row <= LastRow() && width < maxWidth; ++row) {
        const int32_t measured = CellCount(row) - 1; // a row's last cell takes the rest of the row
        const bool walkable = mRowsWithNul.empty() || !mRowsWithNul.count(static_cast<uint32_t>(row));
        const char* cell = RowCells(row);
        for (int32_t column = 0; column < measured && width < maxWidth; ++column) {
            // Cell after cell along the row: asking for each by its column would walk the row again each
            // time.
            const QByteArrayView bytes =
                walkable ? QByteArrayView(cell, qsizetype(std::strlen(cell))) : CellBytes(row, column);
            cell += bytes.size() + 1;
            if (double(bytes.size()) * widest + 5.0 <= width) {
                continue; // cannot widen the column
            }
            double w = 0.0;
            for (const char c : bytes) {
                w += advances[static_cast<unsigned char>(c)];
            }
            width = IntegerMath::IMin(maxWidth, std::max<double>(width, w + 5.0));
        }
    }
    return IntegerMath::IMax(width, minWidth);
}
