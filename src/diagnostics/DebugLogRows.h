#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

// One row of the debug log: one line of a message. Only a message's first row carries its stamp.
struct DebugLogRow {
    QString text;
    QDateTime stamp; // null on a message's further rows
    int width = 0;   // pixels on the log's font
};

// The rows of the debug log, oldest first, at most MaxRows after each message; trimmed from the top. The
// widths of the rows are counted per width, so the widest row is known after a trim without measuring again.
class DebugLogRows {
public:
    static constexpr int32_t kDefaultMaxRows = 10000;
    using Measure = std::function<int(const QString& text)>;

    explicit DebugLogRows(Measure measure) : mMeasure(std::move(measure)) {}

    // Each line of the message becomes a row (CR, LF and CR LF end a line; k endings give k + 1 rows), the
    // first with the stamp. Rows over MaxRows go from the top; a message of MaxRows lines or more keeps only
    // its last MaxRows lines. A row that loses its message's first row takes over the stamp.
    void Append(const QString& message, const QDateTime& stamp);

    int32_t MaxRows() const { return mMaxRows; }
    // Held rows are not trimmed until the next message.
    void SetMaxRows(int32_t rows) { mMaxRows = rows; }

    int Count() const { return static_cast<int>(mRows.size()); }
    const DebugLogRow& Row(int index) const { return mRows[static_cast<std::size_t>(index)]; }
    // The width of the widest row held; 0 without rows.
    int WidestRow() const { return mWidths.empty() ? 0 : mWidths.rbegin()->first; }

    // The saved log: one line per message, "<stamp text>: " and its rows joined by single blanks.
    QStringList MessageLines() const;

    // "2010-05-01  9:05:07.25 AM": the date, the 12-hour hour in two places, hundredths (truncated), AM/PM.
    static QString StampText(const QDateTime& stamp);

private:
    void removeTop(std::size_t count);
    void push(const QString& text, const QDateTime& stamp);

    Measure mMeasure;
    int32_t mMaxRows = kDefaultMaxRows;
    std::deque<DebugLogRow> mRows;
    std::map<int, int> mWidths; // width -> rows of that width
};
