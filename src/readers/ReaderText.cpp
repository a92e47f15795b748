/*
 * Implements the shared reader text helpers as free functions over Qt string and byte views.
 * LineFields finds a line's separators with forEachSeparator and keeps their positions, so a field
 * is sliced only when asked for. The date helpers turn month names and 12-hour clock readings into
 * numbers, which composeSessionDate rolls into a local-time QDateTime. The file helpers open a
 * FolderItem in one of three ways: as a short header peek, as a FileText that may be null for a
 * test, or as a FileText whose failure throws DataException during a load.
 */
#include "readers/ReaderText.h"

#include "core/FileText.h"
#include "data/DataException.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool equalsIgnoringCase(QStringView text, QStringView expected) {
    return text.compare(expected, Qt::CaseInsensitive) == 0;
}

bool startsWithDigit(QStringView text) {
    return !text.isEmpty() && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9');
}

bool startsWithDigit(QByteArrayView text) {
    return !text.isEmpty() && text.front() >= '0' && text.front() <= '9';
}

namespace {

// Calls `cut(at)` for each position of `separator` in `line`, in order.
template <class Cut> void forEachSeparator(QByteArrayView line, char separator, Cut cut) {
    const char* const data = line.data();
    const qsizetype size = line.size();
    qsizetype at = 0;
#if defined(__SSE2__)
    // Sixteen bytes compared at once: a data line is mostly short fields, so a byte loop
    // spends its time on the branch at each separator.
    const __m128i wanted = _mm_set1_epi8(separator);
    // Only whole sixteen-byte blocks are loaded here, so no load runs past the line's end; the
    // last zero to fifteen bytes are left to the byte loop below.
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        for (auto found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))); found != 0;
             found &= found - 1) {
            cut(at + std::countr_zero(found));
        }
    }
#endif
    // Continues where the block loop stopped, or starts at 0 when SSE2 is not available.
    for (; at < size; ++at) {
        if (data[at] == separator) {
            cut(at);
        }
    }
}

} // namespace

LineFields::LineFields(QByteArrayView line, char separator) : mLine(line) {
    qsizetype found = 0;
    // The first pass counts every separator but stores only the first kKeptCuts of them in the
    // fixed array.
    forEachSeparator(line, separator, [&](qsizetype at) {
        if (found < kKeptCuts) {
            mCuts[size_t(found)] = at;
        }
        ++found;
    });
    mSeparatorCount = found;
    // With more than kKeptCuts separators, a second pass records all of them in mMoreCuts, and Cut
    // then reads only that vector. Example: for 70 tabs the array holds 64, then the vector gets
    // all 70.
    if (found > kKeptCuts) {
        mMoreCuts.reserve(size_t(found));
        forEachSeparator(line, separator, [this](qsizetype at) { mMoreCuts.push_back(at); });
    }
}

bool startsWithIgnoringCase(QStringView text, QStringView label) {
    return text.startsWith(label, Qt::CaseInsensitive);
}

bool equalsIgnoringCase(QByteArrayView text, QStringView expected) {
    // Each Latin-1 byte maps to one UTF-16 unit, so a length mismatch already means the texts
    // differ.
    return text.size() == expected.size() && QLatin1String(text).compare(expected, Qt::CaseInsensitive) == 0;
}

bool startsWithIgnoringCase(QByteArrayView text, QStringView label) {
    // A text shorter than the label cannot start with it; otherwise only the first label-length
    // bytes are compared.
    return text.size() >= label.size() && equalsIgnoringCase(text.first(label.size()), label);
}

QString headerValue(QStringView line) {
    // Example: "Rate:, 100 ,Hz" gives "100"; a line with no comma gives an empty string.
    const qsizetype first = line.indexOf(QLatin1Char(','));
    if (first < 0) {
        return {};
    }
    QStringView rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    return (second < 0 ? rest : rest.left(second)).trimmed().toString();
}

std::optional<qint64> monthFromName(QStringView word) {
    static constexpr std::array<const char16_t*, 12> kMonths{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (equalsIgnoringCase(word, QStringView(kMonths[i]))) {
            return qint64(i) + 1;
        }
    }
    return std::nullopt;
}

qint64 hourOn12HourClock(qint64 hour, QStringView marker) {
    // Example: 12 PM gives 0 + 12 = 12, 12 AM gives 0, and 3 PM gives 15; any marker other than AM
    // counts as PM.
    const qint64 h = hour == 12 ? 0 : hour;
    return equalsIgnoringCase(marker, u"AM") ? h : h + 12;
}

QDateTime composeSessionDate(const QDateTime& base, const DateParts& parts) {
    constexpr qint64 kFirstYear = 1;
    constexpr qint64 kLastYear = 9999;
    // Months from the start of year 0; the parts come from Int32 fields, so this fits.
    const qint64 months = parts.year * 12 + parts.month.value_or(base.date().month()) - 1;
    // This is floor division: for negative months, plain division would round toward zero.
    // Example: -1 months gives (-1 - 11) / 12 = -1.
    const qint64 year = months >= 0 ? months / 12 : (months - 11) / 12;
    if (year < kFirstYear || year > kLastYear) {
        return base;
    }
    // Starts from the first of the month and adds days, so day 0 lands on the last day of the
    // month before and day 32 lands in the next month.
    const QDate day = QDate(int(year), int(months - year * 12) + 1, 1).addDays(parts.day - 1);
    const qint64 seconds = parts.hour * 3600 + parts.minute * 60 + parts.second;
    // Seconds are added to local midnight instead of being set as a QTime, so hour 25 rolls into
    // the next day.
    const QDateTime date = QDateTime(day, QTime(0, 0), Qt::LocalTime).addSecs(seconds);
    // Adding days and seconds can carry the year out of range again, so the result is checked a
    // second time.
    const bool inCalendar =
        date.isValid() && date.date().year() >= kFirstYear && date.date().year() <= kLastYear;
    return inCalendar ? date : base;
}

const QString& requiredPart(const QStringList& parts, int index, const QString& what, QStringView text) {
    if (index < 0 || index >= parts.size()) {
        throw DataException(QStringLiteral("The %1 \"%2\" of this file cannot be read.").arg(what, text));
    }
    return parts[index];
}

std::optional<QStringList> leadingLines(const FolderItem& file, int count) {
    // A header line longer than this cannot match any label or banner the readers look for.
    constexpr qint64 kMostHeaderBytes = 64 * 1024;
    QFile device(file.AbsolutePath());
    // A null item or a file that fails to open gives nothing; the QFile is only built from the
    // path before this check.
    if (file.IsNull() || !device.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray head;
    QStringList lines;
    // One line more than asked for (if only its start) shows that the first `count` are whole.
    while (lines.size() <= count && head.size() < kMostHeaderBytes && !device.atEnd()) {
        // Reads 4096-byte chunks and splits the whole head again after each one, stopping at the
        // byte cap or at the end of the file.
        head += device.read(4096);
        lines = FileText::SplitText(head);
    }
    // Drops the extra, possibly partial, line, then pads with empty strings up to count.
    lines = lines.mid(0, count);
    while (lines.size() < count) {
        lines << QString();
    }
    return lines;
}

std::unique_ptr<FileText> openLines(const FolderItem& file) {
    // Only a RuntimeException from the FileText constructor becomes null; any other exception
    // passes on to the caller.
    try {
        return std::make_unique<FileText>(file);
    } catch (const RuntimeException&) {
        return nullptr;
    }
}

std::unique_ptr<FileText> openLinesForLoad(const FolderItem& file) {
    auto lines = openLines(file);
    if (!lines) {
        throw DataException(QStringLiteral("The file \"%1\" could not be opened.").arg(file.Name()));
    }
    return lines;
}

size_t linesToReserve(const FileText& text, qsizetype shortestLine, double promisedLines) {
    // The upper bound is the text size divided by the shortest line, which is taken as at least 1
    // so the division never divides by zero.
    const auto most = static_cast<double>(text.Size() / std::max<qsizetype>(shortestLine, 1));
    // The promise is only a number from the file: NaN, negative or huge values fall to the bound.
    const double promised = promisedLines >= 1 ? std::floor(promisedLines) + 1 : most;
    // Example: 10000 bytes with 13-byte lines bounds at 769; a promise of 500.7 lines gives floor
    // + 1 = 501, which is smaller, so 501 is reserved.
    return static_cast<size_t>(std::min(promised, most));
}
