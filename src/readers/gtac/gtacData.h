#pragma once

#include "data/AccelDataOf.h"
#include "readers/gtac/gtacDataEntry.h"

#include <QDateTime>

// Reads the "g-tac Data Message" that the g-tac logger exports: a header of nine
// labelled lines, a GPS section that is checked but not loaded, and accelerometer rows
// with their own time stamps, which the reader resamples onto a 20-per-second grid by
// linear interpolation.
class gtacData : public AccelDataOf<gtacDataEntry> {
public:
    // The header's date text ("Mar 15 2008 2:30 PM") as a date; a text that cannot give
    // one raises DataException.
    static QDateTime ReadDateAndTime(const QString& text);

protected:
    void LoadFile(const FolderItem& file) override;
    bool TestFile(const FolderItem& file, bool& cancelled) override;
};
