/*
 * Reserves room in the series before a read and checks the filled series before a session is made
 * from them. ImportRefusal returns the first broken rule as a message, or empty text when all of
 * them hold.
 */
#include "import/ImportSeries.h"

#include "platform/NumberText.h"

#include <algorithm>

void ImportSeries::Reserve(size_t rows, bool withRPM, bool withMPH) {
    // Grows by rows beyond what each series already holds, so rows appended after earlier ones
    // still fit.
    const auto grow = [rows](auto& series) { series.reserve(series.size() + rows); };
    grow(times);
    grow(lateral);
    grow(longitudinal);
    grow(lines);
    if (withRPM) {
        grow(rpms);
    }
    if (withMPH) {
        grow(mphs);
    }
}

QString ImportRefusal(const ImportSeries& series) {
    const size_t rows = series.times.size();
    if (rows == 0) {
        return QStringLiteral("there are no rows from the first line to import on.");
    }
    if (series.lateral.size() != rows || series.longitudinal.size() != rows) {
        return QStringLiteral("the columns give %1 times but %2 lateral and %3 longitudinal values.")
            .arg(rows)
            .arg(series.lateral.size())
            .arg(series.longitudinal.size());
    }
    // Written so that a NaN time, which compares false either way, is refused too.
    const auto later = std::adjacent_find(series.times.begin(), series.times.end(),
                                          [](double earlier, double next) { return !(earlier < next); });
    if (later == series.times.end()) {
        return {};
    }
    // adjacent_find points at the earlier value of the pair, so row and row + 1 are both in range.
    // For example, times 0, 1, 1 give row 1, reported as imported rows 2 and 3.
    const size_t row = static_cast<size_t>(later - series.times.begin());
    const QString times = QStringLiteral("the times must increase from row to row, but %1 follows %2")
                              .arg(shortestDoubleString(*(later + 1)), shortestDoubleString(*later));
    // The lines a user finds in an editor; rows counted from the first imported one only without them.
    if (series.lines.size() == rows) {
        return times +
               QStringLiteral(" (lines %1 and %2).").arg(series.lines[row]).arg(series.lines[row + 1]);
    }
    return times + QStringLiteral(" (imported rows %1 and %2).").arg(row + 1).arg(row + 2);
}
