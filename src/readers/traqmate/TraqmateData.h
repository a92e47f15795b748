#pragma once

#include "data/AccelDataOf.h"
#include "readers/traqmate/TraqmateDataEntry.h"

class FileText;

// Reads the two Traqmate text formats, the Traqmate CSV and the Trackvision file. Both
// share an eight-line header (track, vehicle, driver, start date and time, sample rate,
// duration); the data lines carry the vehicle's velocity, from whose change between
// samples the reader derives longitudinal and lateral g. The format is recognised once,
// by the test, and the load reads that format.
class TraqmateData : public AccelDataOf<TraqmateDataEntry> {
protected:
    // False until a format has been recognised; both formats carry measured speed.
    bool HasMPHData() const override { return mFormat != Format::None; }
    void LoadFile(const FolderItem& file) override;
    bool SupportsBinaryStream() const override { return false; }
    bool SupportsRPM() const override { return true; }
    bool TestFile(const FolderItem& file, bool& cancelled) override;

private:
    enum class Format { None, CSV, Trackvision };

    void ReadHeader(FileText& text);
    void CSVLoadFile(FileText& text);
    void V2LoadFile(FileText& text);
    static void SkipLines(int count, FileText& text);
    void MeasureAMovingStartByTheNextChange();

    Format mFormat = Format::None;
};
