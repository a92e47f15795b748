#pragma once

#include "import/DelimitedImporterIntf.h"

#include <QByteArrayView>

#include <vector>

// What the three kinds of data share: one role per file column, the exchange of roles between shown columns,
// the OK rule, and keeping the roles in a sub-dictionary of the "CSV" section (moving the keys of the older
// layout, which kept them at the top level of the section, on first load).
class ColumnRoleStrategy : public DelimitedImporterIntf {
public:
    // A kind's roles and keys. Role r (from 1) has pop-up entry entries[r] and preference key keys[r - 1].
    struct RoleTable {
        QString name;
        QStringList entries; // entry 0 empty
        QStringList keys;
        QString prefsKey;                           // the sub-dictionary of the "CSV" section
        QStringList migratedKeys;                   // old top-level keys taken over, in this order
        std::vector<std::vector<int32_t>> okGroups; // each group needs one of its roles held
        bool supportsFiltering = false;
    };

    // Far beyond any vehicle's g, speed or RPM, and far below what the session's arithmetic can hold.
    static constexpr double kLargestMeasurement = 1e6;

    bool IsOKEnabled() const final;
    QStringList MissingRoles() const final;
    void LoadPrefs(const DictionaryPtr& section, ColumnPopups& popups, int32_t firstShownColumn) final;
    QString Name() const final { return mTable.name; }
    int32_t NumColumns() const final { return static_cast<int32_t>(mPopupIndexes.size()); }
    int32_t ColumnRole(int32_t column) const final {
        return column >= 0 && column < NumColumns() ? mPopupIndexes[static_cast<size_t>(column)] : 0;
    }
    void SetNumColumns(int32_t columns) final;
    QStringList PopupEntries() const final { return mTable.entries; }
    void PopupSelected(int32_t popup, ColumnPopups& popups, int32_t firstShownColumn, int32_t entry) final;
    void SavePrefs(const DictionaryPtr& section) final;
    bool SupportsFiltering() const final { return mTable.supportsFiltering; }
    void UpdatePopupsAfterScroll(ColumnPopups& popups, int32_t firstShownColumn) final;

protected:
    // Every kind's first role is its time.
    static constexpr int32_t kTimeRole = 1;

    explicit ColumnRoleStrategy(RoleTable table);

    // Whether a column holds one of the group's roles.
    bool Holds(const std::vector<int32_t>& group) const;

    // The file column of a role as last loaded or saved, -1 for none.
    int32_t Column(int32_t role) const { return mColumns[static_cast<size_t>(role - 1)]; }
    bool HasColumn(int32_t role) const { return Column(role) != -1; }
    // Appends the time and the line of each row from firstRow on that carries a time, in file order, and
    // returns the index of the first one appended; the row of series entry i is series.lines[i] - 1. A row
    // whose time cell holds no number (a blank between the rows of a faster channel, a comment or lap marker)
    // is skipped; of rows at one time only the last is kept (a sample written twice, or a lap-crossing row
    // written at a sample's instant). A time that runs backwards is kept for the refusal to name. A column of
    // times of day written hhmmss.sss is read as such (ClockTimes), in seconds of the day.
    size_t AppendTimedRows(const DelimitedText& text, int32_t firstRow, ImportSeries& series) const;
    static int32_t Row(const ImportSeries& series, size_t i) { return series.lines[i] - 1; }
    // The role's cell of the row as a number: its leading numeric text, 0 when it has none or the number is
    // not finite, so an infinite or undefined value never reaches the arithmetic. A measurement (any role but
    // the time, role 1) larger than kLargestMeasurement counts as such a bad cell too: the session integrates
    // speed, distance and position from it over hours, and a cell of 1e308 overflowed them to infinity.
    double Number(const DelimitedText& text, int32_t row, int32_t role) const;
    // The role's cell as a whole number, truncated; 0 for a bad cell or one beyond kLargestMeasurement (an
    // infinite RPM once showed as 2147483647).
    int32_t WholeNumber(const DelimitedText& text, int32_t row, int32_t role) const;

    // The value, or 0 when it is infinite or undefined.
    static double Finite(double value);
    // Turns velocity changes per row (ft/s), appended from index first on, into g at the rows' sample rate.
    static void VelocityChangesToG(ImportSeries& series, size_t first);

private:
    void UpdatePrefs(const DictionaryPtr& section) const;
    void LoadColSettingsFromPrefs(const DictionaryPtr& columns);
    DictionaryPtr Columns(const DictionaryPtr& section) const;

    RoleTable mTable;
    std::vector<int32_t> mPopupIndexes{0}; // role of each file column, 0 (or below) for none
    std::vector<int32_t> mColumns;         // file column of each role
};
