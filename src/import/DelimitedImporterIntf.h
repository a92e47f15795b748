#pragma once

#include "import/ImportSeries.h"
#include "platform/Dictionary.h"

#include <QString>
#include <QStringList>

class ColumnPopups;
class DelimitedText;

// A kind of data a delimited file may hold (accelerations, speed and heading, north and east velocity): the
// roles its columns can take, which of them OK needs, how the choice is kept in the "CSV" preferences
// section, and how the mapped columns become an import's series. The column-mapping dialog talks to the
// current kind only through this interface. firstShownColumn is the file column under pop-up 0.
class DelimitedImporterIntf {
public:
    virtual ~DelimitedImporterIntf() = default;

    // Whether the columns hold every role the import needs.
    virtual bool IsOKEnabled() const = 0;
    // The roles OK still waits for, one text per need ("Speed (mph) or Speed (ft/s)"); empty when OK is
    // enabled.
    virtual QStringList MissingRoles() const = 0;
    // Restores the roles from the section and shows them in the pop-ups.
    virtual void LoadPrefs(const DictionaryPtr& section, ColumnPopups& popups, int32_t firstShownColumn) = 0;
    // The entry of the data-type pop-up.
    virtual QString Name() const = 0;
    virtual int32_t NumColumns() const = 0;
    // The role (pop-up entry) a file column holds; 0 for none or a column outside the file.
    virtual int32_t ColumnRole(int32_t column) const = 0;
    // The file's column count; forgets every role.
    virtual void SetNumColumns(int32_t columns) = 0;
    // The entries of every column pop-up; entry 0 is empty and means no role.
    virtual QStringList PopupEntries() const = 0;
    // The user (or the program) chose entry for the given pop-up; a role already held by another shown
    // column is exchanged.
    virtual void PopupSelected(int32_t popup, ColumnPopups& popups, int32_t firstShownColumn,
                               int32_t entry) = 0;
    // Appends one value per row from firstRow to the last row to the series it fills.
    virtual void ReadData(const DelimitedText& text, int32_t firstRow, ImportSeries& series) const = 0;
    // Stores the roles in the section.
    virtual void SavePrefs(const DictionaryPtr& section) = 0;
    // Whether smoothing the accelerations is offered.
    virtual bool SupportsFiltering() const = 0;
    // Shows the roles of the columns now under the pop-ups, and hides pop-ups past the last column.
    virtual void UpdatePopupsAfterScroll(ColumnPopups& popups, int32_t firstShownColumn) = 0;
};
