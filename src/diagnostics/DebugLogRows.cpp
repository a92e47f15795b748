/*
 * Holds the debug log as rows, one per line of each message, trimmed from the top past MaxRows.
 * push and removeTop keep the per-width tally in step with the rows; MessageLines rejoins rows
 * into messages at each stamped row.
 */
#include "diagnostics/DebugLogRows.h"

namespace {

QStringList splitIntoLines(QString message) {
    // Folded first so CR LF counts as one ending: "a\r\nb" gives two rows.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(u'\r', u'\n');
    return message.split(u'\n');
}

} // namespace

void DebugLogRows::Append(const QString& message, const QDateTime& stamp) {
    QStringList lines = splitIntoLines(message);
    const auto held = static_cast<qsizetype>(mRows.size());
    const qsizetype surplus = held + lines.size() - mMaxRows;
    // MaxRows 10: 8 held plus 5 new trims 3 rows; 2 held plus 13 new clears all and drops the
    // message's first 3 lines.
    if (surplus > 0 && surplus < held) {
        removeTop(static_cast<std::size_t>(surplus));
    } else if (surplus > 0) {
        mRows.clear();
        mWidths.clear();
        lines.remove(0, surplus - held);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The stamp goes on the first kept line, even when earlier lines were dropped.
        push(lines[i], i == 0 ? stamp : QDateTime());
    }
}

void DebugLogRows::push(const QString& text, const QDateTime& stamp) {
    const int width = mMeasure ? mMeasure(text) : 0;
    mRows.push_back({text, stamp, width});
    ++mWidths[width];
}

void DebugLogRows::removeTop(std::size_t count) {
    for (std::size_t i = 0; i < count && !mRows.empty(); ++i) {
        const DebugLogRow& top = mRows.front();
        const auto width = mWidths.find(top.width);
        // A count reaching zero is erased, so the map's last key stays the widest held row.
        if (width != mWidths.end() && --width->second == 0) {
            mWidths.erase(width);
        }
        if (mRows.size() > 1 && mRows[1].stamp.isNull()) {
            mRows[1].stamp = top.stamp; // the message keeps its stamp on its new first row
        }
        mRows.pop_front();
    }
}

QStringList DebugLogRows::MessageLines() const {
    QStringList lines;
    QStringList parts;
    for (const DebugLogRow& row : mRows) {
        if (!row.stamp.isNull()) {
            if (!parts.isEmpty()) {
                lines.append(parts.join(u' '));
            }
            parts = {StampText(row.stamp) + u':'};
        }
        parts.append(row.text);
    }
    if (!parts.isEmpty()) {
        lines.append(parts.join(u' '));
    }
    return lines;
}

QString DebugLogRows::StampText(const QDateTime& stamp) {
    const QTime time = stamp.time();
    // Hours 0 and 12 show as 12, 13 as 1; 257 ms shows as 25.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return stamp.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           QStringLiteral("%1").arg(hour12, 2, 10, QLatin1Char(' ')) + u':' +
           QStringLiteral("%1:%2.%3")
               .arg(time.minute(), 2, 10, QLatin1Char('0'))
               .arg(time.second(), 2, 10, QLatin1Char('0'))
               .arg(time.msec() / 10, 2, 10, QLatin1Char('0')) +
           (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}
