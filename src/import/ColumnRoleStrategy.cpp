/*
 * Keeps the column-to-role mapping of the import dialog and reads numbers out of the mapped
 * columns. mPopupIndexes holds the role chosen for each file column and drives the pop-ups and the
 * OK rule. mColumns holds the file column of each role and is refreshed only from the preferences
 * dictionary, on load and on save, so the read helpers see the mapping as last loaded or saved.
 * The protected helpers collect timed rows, read cells as bounded numbers and turn velocity
 * changes into g.
 */
#include "import/ColumnRoleStrategy.h"

#include "core/IntegerMath.h"
#include "import/ClockTimes.h"
#include "import/ColumnPopups.h"
#include "import/DelimitedText.h"
#include "import/SampleRate.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// Standard gravity in ft/s², used to turn ft/s² into g.
constexpr double kFeetPerSecondSquaredPerG = 32.174;

} // namespace

// Every role starts with no column (-1) until preferences are loaded or saved.
ColumnRoleStrategy::ColumnRoleStrategy(RoleTable table)
    : mTable(std::move(table)), mColumns(static_cast<size_t>(mTable.keys.size()), -1) {}

// Every group must be held; an empty okGroups enables OK.
bool ColumnRoleStrategy::IsOKEnabled() const {
    return std::all_of(mTable.okGroups.begin(), mTable.okGroups.end(),
                       [this](const std::vector<int32_t>& group) { return Holds(group); });
}

QStringList ColumnRoleStrategy::MissingRoles() const {
    QStringList missing;
    for (const std::vector<int32_t>& group : mTable.okGroups) {
        if (!Holds(group)) {
            QStringList names;
            for (const int32_t role : group) {
                // A role outside entries gives an empty name; for the accelerometer table, a group
                // {4, 5} that no column holds adds "Lat. Accel or Long. Accel".
                names.append(mTable.entries.value(role));
            }
            missing.append(names.join(QStringLiteral(" or ")));
        }
    }
    return missing;
}

bool ColumnRoleStrategy::Holds(const std::vector<int32_t>& group) const {
    return std::any_of(mPopupIndexes.begin(), mPopupIndexes.end(), [&group](int32_t role) {
        return std::find(group.begin(), group.end(), role) != group.end();
    });
}

void ColumnRoleStrategy::SetNumColumns(int32_t columns) {
    // At least one column is kept, and every column's role is reset to none.
    mPopupIndexes.assign(static_cast<size_t>(std::max(columns, 1)), 0);
}

void ColumnRoleStrategy::UpdatePopupsAfterScroll(ColumnPopups& popups, int32_t firstShownColumn) {
    for (int32_t i = 0; i < popups.Count(); ++i) {
        const int32_t column = firstShownColumn + i;
        const bool exists = column >= 0 && column < NumColumns();
        popups.SetVisible(i, exists);
        // Pop-ups past the last file column are hidden and reset to entry 0.
        popups.SetSelected(i, exists ? mPopupIndexes[static_cast<size_t>(column)] : 0);
    }
}

void ColumnRoleStrategy::PopupSelected(int32_t popup, ColumnPopups& popups, int32_t firstShownColumn,
                                       int32_t entry) {
    const int32_t column = firstShownColumn + popup;
    if (column < 0 || column >= NumColumns()) {
        return;
    }
    if (entry > 0) {
        // The shown column that held the role takes this column's former one. Selecting it reports back
        // here for that pop-up while this column still holds its former role, which completes the exchange.
        const int32_t former = mPopupIndexes[static_cast<size_t>(column)];
        for (int32_t i = 0; i < popups.Count(); ++i) {
            const int32_t other = firstShownColumn + i;
            if (i != popup && other >= 0 && other < NumColumns() &&
                mPopupIndexes[static_cast<size_t>(other)] == entry) {
                // For example, column 2 holds Time and column 5 holds RPM, and the user picks Time
                // for column 5. Column 2's pop-up is set to RPM, and its report stores RPM for
                // column 2 before column 5 takes Time. The exchange covers only shown columns.
                popups.SetSelected(i, former);
            }
        }
    }
    mPopupIndexes[static_cast<size_t>(column)] = entry;
}

DictionaryPtr ColumnRoleStrategy::Columns(const DictionaryPtr& section) const {
    return section->Lookup(mTable.prefsKey).toDictionary();
}

void ColumnRoleStrategy::LoadPrefs(const DictionaryPtr& section, ColumnPopups& popups,
                                   int32_t firstShownColumn) {
    UpdatePrefs(section);
    std::fill(mPopupIndexes.begin(), mPopupIndexes.end(), 0);
    DictionaryPtr columns = Columns(section);
    if (columns) {
        // Backwards, so that of two roles naming one column the one listed first wins.
        for (int32_t role = static_cast<int32_t>(mTable.keys.size()); role >= 1; --role) {
            const QString& key = mTable.keys[role - 1];
            if (!columns->HasKey(key)) {
                continue;
            }
            const int32_t column = columns->Value(key).toInt32();
            // A saved column outside the file is ignored, so that role is left without a column.
            if (column >= 0 && column < NumColumns()) {
                mPopupIndexes[static_cast<size_t>(column)] = role;
            }
        }
    } else {
        // Without saved roles, an empty dictionary still resets every role's column to -1.
        columns = Dictionary::Create();
    }
    LoadColSettingsFromPrefs(columns);
    for (int32_t i = 0; i < popups.Count(); ++i) {
        const int32_t column = firstShownColumn + i;
        const bool exists = column >= 0 && column < NumColumns();
        popups.SetSelected(i, exists ? mPopupIndexes[static_cast<size_t>(column)] : 0);
    }
}

void ColumnRoleStrategy::LoadColSettingsFromPrefs(const DictionaryPtr& columns) {
    for (qsizetype i = 0; i < mTable.keys.size(); ++i) {
        mColumns[static_cast<size_t>(i)] =
            columns->HasKey(mTable.keys[i]) ? columns->Value(mTable.keys[i]).toInt32() : -1;
    }
}

void ColumnRoleStrategy::UpdatePrefs(const DictionaryPtr& section) const {
    // Once the sub-dictionary exists nothing is moved, so the migration runs at most once per
    // section.
    if (section->HasKey(mTable.prefsKey)) {
        return;
    }
    const DictionaryPtr moved = Dictionary::Create();
    for (const QString& key : mTable.migratedKeys) {
        if (section->HasKey(key)) {
            moved->SetValue(key, section->Value(key));
            section->Remove(key);
        }
    }
    if (moved->Count() > 0) {
        section->SetValue(mTable.prefsKey, moved);
    }
}

void ColumnRoleStrategy::SavePrefs(const DictionaryPtr& section) {
    DictionaryPtr columns = Columns(section);
    if (!columns) {
        columns = Dictionary::Create();
        section->SetValue(mTable.prefsKey, columns);
    }
    for (const QString& key : mTable.keys) {
        // Every key of the kind is removed first, so a role that no column holds now does not keep
        // its old column.
        if (columns->HasKey(key)) {
            columns->Remove(key);
        }
    }
    // Left to right, so that of two columns with one role the rightmost is kept.
    for (int32_t column = 0; column < NumColumns(); ++column) {
        const int32_t role = mPopupIndexes[static_cast<size_t>(column)];
        // Only roles 1 to keys.size() are saved; 0 means none.
        if (role >= 1 && role <= mTable.keys.size()) {
            columns->SetValue(mTable.keys[role - 1], column);
        }
    }
    // mColumns follows the dictionary just written, so the next read uses this mapping.
    LoadColSettingsFromPrefs(columns);
}

namespace {

bool isMeasurement(double value) {
    // NaN fails isfinite, so it is not a measurement.
    return std::isfinite(value) && std::abs(value) <= ColumnRoleStrategy::kLargestMeasurement;
}

} // namespace

size_t ColumnRoleStrategy::AppendTimedRows(const DelimitedText& text, int32_t firstRow,
                                           ImportSeries& series) const {
    const size_t first = series.times.size();
    // A negative firstRow starts at row 0; lines are stored one-based.
    for (int32_t row = std::max(firstRow, 0); row <= text.LastRow(); ++row) {
        const std::optional<double> time = leadingNumber(text.CellBytes(row, Column(kTimeRole)));
        if (!time || !std::isfinite(*time)) {
            continue;
        }
        if (series.times.size() > first && *time == series.times.back()) {
            series.lines.back() = row + 1;
            continue;
        }
        series.times.push_back(*time);
        series.lines.push_back(row + 1);
    }
    // The result is ignored: times that are not clock times stay as read.
    ClockTimes::ReadAsSecondsOfDay(series.times, first);
    return first;
}

double ColumnRoleStrategy::Number(const DelimitedText& text, int32_t row, int32_t role) const {
    const double value = leadingDouble(text.CellBytes(row, Column(role)));
    if (role == kTimeRole) {
        return Finite(value);
    }
    return isMeasurement(value) ? value : 0.0;
}

int32_t ColumnRoleStrategy::WholeNumber(const DelimitedText& text, int32_t row, int32_t role) const {
    const QByteArrayView cell = text.CellBytes(row, Column(role));
    // The bound is checked on the cell read as a double, and only then is the cell converted to an
    // integer.
    return isMeasurement(leadingDouble(cell)) ? IntegerMath::CInt(cell) : 0;
}

double ColumnRoleStrategy::Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

void ColumnRoleStrategy::VelocityChangesToG(ImportSeries& series, size_t first) {
    // Without a usable rate the import is refused when the session is made, for the same reason.
    const std::optional<int32_t> rate = SampleRate::Find(series.times);
    if (!rate) {
        return;
    }
    for (size_t i = first; i < series.lateral.size(); ++i) {
        // A row several samples after the one before (a gap, or a slower channel of a merged file) spreads
        // its change over those samples; rows one sample apart keep the rate's own step.
        const double samples =
            i == first ? 1.0 : std::max(1.0, std::round((series.times[i] - series.times[i - 1]) * *rate));
        // The change per sample in ft/s times samples per second gives ft/s², which is divided by
        // 32.174 for g. For example, at rate 10 a row 0.3 s after the last gives samples 3, and
        // 9.6522 ft/s becomes 1 g; the first appended row always counts as one sample.
        const double factor = *rate / samples / kFeetPerSecondSquaredPerG;
        // A speed beyond any vehicle's can overflow the vector arithmetic; such a row counts as no change.
        series.lateral[i] = Finite(series.lateral[i] * factor);
        series.longitudinal[i] = Finite(series.longitudinal[i] * factor);
    }
}
