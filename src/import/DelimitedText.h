#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class FolderItem;

// A delimited text file as rows of text cells: one row per line (LF, CR LF or a lone CR ends a line; a final
// line end makes no extra row), each line trimmed and split at the delimiter. A field that begins with a
// double quote takes in the following pieces, delimiters included, until one ends with a double quote or the
// line ends, and loses its quotes; this repeats while the result begins with a quote again. Other fields are
// trimmed. When every line ends with an empty field, that trailing empty column is dropped from the longest
// rows. Cells stay text; the importers convert them.
//
// The cells are held in one buffer, the file's bytes cleaned in place: each cell is followed by a NUL byte,
// and only each row's first cell and its count of cells are kept, so a file costs its own size plus eight
// bytes per line, however short its cells (an index per cell made a file of one-digit cells five times its
// size). The rare row with a NUL inside a cell keeps its cells' starts apart. Bytes are taken as Latin-1.
class DelimitedText {
public:
    // The advance of each byte's glyph, in pixels, for measuring the column width.
    using CharAdvances = std::array<float, 256>;

    DelimitedText() = default;
    // Parses bytes, split at delimiter (an empty delimiter splits nothing).
    DelimitedText(QByteArray bytes, QByteArrayView delimiter);

    // Reads and parses the whole file. Raises IOException when it cannot be read and DataException when it is
    // too large to hold in memory.
    static DelimitedText ReadFile(const FolderItem& file, QByteArrayView delimiter);

    // The cell's text; empty for a row or column outside the file, or a cell the row lacks.
    QString GetCell(int32_t row, int32_t column) const;
    QByteArrayView CellBytes(int32_t row, int32_t column) const;
    // Index of the last row, -1 when there is none.
    int32_t LastRow() const { return static_cast<int32_t>(mRowCellCounts.size()) - 1; }
    // Rows from row on (none for a row outside the file).
    int32_t RowsFrom(int32_t row) const { return row > LastRow() ? 0 : LastRow() + 1 - std::max(row, 0); }
    // Cells of the row (0 outside the file).
    int32_t CellCount(int32_t row) const;
    // The largest number of fields on a line, less the trailing empty column.
    int32_t MaxColumns() const { return mMaxColumns; }

    // The common column width: the widest cell that is not its row's last, plus 5 pixels, truncated, but no
    // wider than maxWidth; then at least minWidth.
    int32_t ColumnWidth(const CharAdvances& advances, int32_t maxWidth, int32_t minWidth) const;

    // The most bytes a file may have; larger ones are refused before they are read.
    static qint64 MaxFileSize();

    // Whether the file may hold delimited text, judged from its first 4 KB: not when it is empty or holds a
    // NUL byte (a binary file), unless it starts with a UTF-16 byte-order mark. A file that cannot be read
    // counts as text, so that reading it tells the user why.
    static bool HoldsText(const FolderItem& file);
    // Text that starts with a UTF-16 byte-order mark (a spreadsheet's "Unicode text") as the Latin-1 bytes
    // the cells are read from; other bytes unchanged.
    static QByteArray FromUtf16(QByteArray bytes);

private:
    void Parse(QByteArrayView delimiter);
    void ParseLine(char* line, char* lineEnd, QByteArrayView delimiter, bool& everyLastFieldEmpty);
    size_t CleanQuotedField(char* target, const char* fieldStart, char*& pieceEnd, char* lineEnd,
                            QByteArrayView delimiter);
    void DropTrailingEmptyColumn();
    // The row's first cell; each next one starts after the NUL that ends the one before.
    const char* RowCells(int32_t row) const {
        return mBytes.constData() + mRowStarts[static_cast<size_t>(row)];
    }

    QByteArray mBytes;
    std::vector<uint32_t> mRowStarts;     // where each row's first cell starts in mBytes
    std::vector<uint32_t> mRowCellCounts; // cells of each row
    // The cell starts of rows with a NUL inside a cell, each followed by one past the last cell's end.
    std::unordered_map<uint32_t, std::vector<uint32_t>> mRowsWithNul;
    std::vector<uint32_t> mLineCellStarts; // the line being parsed, kept only when it has a NUL
    int32_t mMaxColumns = 0;
};
