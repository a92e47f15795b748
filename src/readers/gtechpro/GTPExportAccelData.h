#pragma once

#include "readers/gtechpro/GTPAccelData.h"
#include "readers/gtechpro/GTPExportAccelDataEntry.h"

class FileText;

// Reads the comma-separated export that G-tech PASS writes from a G-Tech Pro session:
// a three-line banner, header lines whose values follow the first comma, a line of
// hyphens and a line of headings, then one line per sample.
class GTPExportAccelData : public GTPAccelData<GTPExportAccelDataEntry> {
protected:
    void LoadFile(const FolderItem& file) override;
    bool SupportsBinaryStream() const override { return false; }
    bool TestFile(const FolderItem& file, bool& cancelled) override;

private:
    void ReadDateAndTimeLine(FileText& text);
    static void SkipLines(int count, FileText& text);
};
