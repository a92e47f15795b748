#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class FileText;
class FolderItem;

// Helpers the text readers share: letter-case-blind comparisons of banners, labels,
// markers and month names, header values, the parts of a session date, and checked
// access to the parts of a line.

bool equalsIgnoringCase(QStringView text, QStringView expected);
// True when the text begins with one of the digits 0 to 9.
bool startsWithDigit(QStringView text);
bool startsWithDigit(QByteArrayView text);

// The fields of a data line between the separators, found in one pass over its bytes.
// A field is a view into the line, made when it is asked for: a reader takes a few of
// a line's many fields.
class LineFields {
public:
    LineFields(QByteArrayView line, char separator);

    // The number of fields: one more than the separators.
    qsizetype size() const { return mSeparatorCount + 1; }
    // Field `index`, from 0 to size() - 1.
    QByteArrayView operator[](qsizetype index) const {
        const qsizetype start = index == 0 ? 0 : Cut(index - 1) + 1;
        const qsizetype end = index == mSeparatorCount ? mLine.size() : Cut(index);
        return mLine.sliced(start, end - start);
    }

private:
    // Where separator `index` is.
    qsizetype Cut(qsizetype index) const {
        return mMoreCuts.empty() ? mCuts[size_t(index)] : mMoreCuts[size_t(index)];
    }

    // A data line's separators are kept in place; a line with more keeps them all on the heap.
    static constexpr qsizetype kKeptCuts = 64;

    QByteArrayView mLine;
    qsizetype mSeparatorCount = 0;
    std::array<qsizetype, kKeptCuts> mCuts; // filled up to the separator count, no further
    std::vector<qsizetype> mMoreCuts;
};
// Room to reserve for the samples of a text whose data lines are at least
// `shortestLine` bytes long (with their line end), so the sample vector is not regrown
// and copied while a long file loads: the lines its header promises (its duration times
// its rate, when it gives them), but never more than the text can hold, whatever the
// header claims. A file longer than promised only grows the vector as usual.
size_t linesToReserve(const FileText& text, qsizetype shortestLine, double promisedLines = 0);
bool startsWithIgnoringCase(QStringView text, QStringView label);
// The same for a line of Latin-1 bytes.
bool equalsIgnoringCase(QByteArrayView text, QStringView expected);
bool startsWithIgnoringCase(QByteArrayView text, QStringView label);

// The value of a "label, value" header line: the text between the first and the
// second comma (or the end of the line), trimmed.
QString headerValue(QStringView line);

// 1 to 12 for "Jan" to "Dec" in any letter case; nothing for any other word.
std::optional<qint64> monthFromName(QStringView word);

// The hour of a 12-hour clock reading: 12 counts as 0, and 12 is added unless the
// marker is "AM". In 64 bits, so an hour field that saturates cannot overflow.
qint64 hourOn12HourClock(qint64 hour, QStringView marker);

// Date parts as a file gives them, wide enough that no sum of them overflows. A
// month left unset (a month name the reader does not know) keeps the month of the
// date they are put into.
struct DateParts {
    qint64 year = 2000;
    std::optional<qint64> month;
    qint64 day = 1;
    qint64 hour = 0;
    qint64 minute = 0;
    qint64 second = 0;
};

// `base` with the given parts, in local time. Out-of-range values roll over as a
// calendar does (month 13 is January of the next year, day 32 of a month a day of the
// next), so any reading gives a valid date. A date whose year lies outside 1 to 9999
// once rolled over cannot be a recording's: it gives `base`, like an unreadable date.
QDateTime composeSessionDate(const QDateTime& base, const DateParts& parts);

// Part `index` of `parts`; a missing part means the file's `what` cannot be read, which
// the user is told through a DataException naming the text.
const QString& requiredPart(const QStringList& parts, int index, const QString& what, QStringView text);

// The first `count` lines of the file, read from its head only (a test that looks at a
// fixed header need not read a long log whole); lines beyond the end read as empty.
// Nothing when the file cannot be opened.
std::optional<QStringList> leadingLines(const FolderItem& file, int count);

// The file's lines, or null when it cannot be opened (a test then answers False).
std::unique_ptr<FileText> openLines(const FolderItem& file);
// The file's lines for a load; a file that cannot be opened raises DataException.
std::unique_ptr<FileText> openLinesForLoad(const FolderItem& file);
