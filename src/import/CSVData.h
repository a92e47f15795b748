#pragma once

#include "data/AccelDataOf.h"
#include "import/CSVDataEntry.h"
#include "import/DelimitedImportHandler.h"

// The session of a delimited text file, the last reader the search asks: it claims a file when the user maps
// its columns in the column-mapping dialog and confirms, and the rows then pass its checks (as many times as
// lateral and longitudinal values, the times strictly increasing); rows that fail them are refused with a
// message that says why. The rate follows the smallest distinct time step; evenly spaced rows give one sample
// each, and rows of uneven steps fill the rate's grid at their own times.
class CSVData final : public AccelDataOf<CSVDataEntry>, public DelimitedImportHandler {
public:
    void ImportData(ImportSeries series) override;

protected:
    bool HasMPHData() const override { return mHasSpeedData; }
    void LoadFile(const FolderItem& file) override;
    bool SupportsRPM() const override { return mHasRPMData; }
    bool TestFile(const FolderItem& file, bool& cancelled) override;

private:
    // One sample per row: rows evenly spaced at the rate are shown as they are.
    void AddRowSamples();
    // Rows of uneven steps placed at their own times on the rate's grid, which they fill by interpolation.
    void AddGridSamples();

    bool mHasRPMData = false;
    bool mHasSpeedData = false;
    ImportSeries mSeries;
    QString mRefusal; // why the dialog's series were refused
};
