#pragma once

#include "data/AccelDataOf.h"
#include "readers/edelbrock/EdelbrockQuikDataEntry.h"

class FileText;

// Reads the text export of an Edelbrock QuikData logger: fifteen labelled header lines
// (any of them may be wrapped in double quotes), the RPM scale on line 21, then lines
// of twelve tab-separated numbers whose channel columns the preferences choose.
class EdelbrockQuikData : public AccelDataOf<EdelbrockQuikDataEntry> {
protected:
    // The file's wheel speeds are the session's speeds unless the speed channel is off.
    bool HasMPHData() const override;
    void LoadFile(const FolderItem& file) override;
    bool SupportsBinaryStream() const override { return false; }
    // False while the RPM channel is switched off.
    bool SupportsRPM() const override;
    bool TestFile(const FolderItem& file, bool& cancelled) override;

private:
    void ReadDateAndTimeLine(FileText& text);
    static void SkipLines(int count, FileText& text);
};
