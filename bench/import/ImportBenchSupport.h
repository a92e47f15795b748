#pragma once

#include "import/ColumnPopups.h"
#include "import/DelimitedText.h"
#include "import/ImportSeries.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

// What the import benchmarks share: the process's memory figures and a kind of data's pop-ups shown nowhere.

// The process's resident memory ("VmRSS:") or its peak since the last reset ("VmHWM:"), in bytes.
inline long statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kilobytes = 0;
    while (status >> key) {
        if (key == field) {
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Starts a new peak ("VmHWM:") from the memory resident now.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class NoPopups final : public ColumnPopups {
public:
    int32_t Count() const override { return 0; }
    void SetSelected(int32_t, int32_t) override {}
    void SetVisible(int32_t, bool) override {}
};

// What the dialog does from opening a file to OK with one kind of data: read and split it, measure the grid's
// column width, and read the columns the section maps into the series, from `firstRow` on.
template <class Strategy>
ImportSeries importAsTheDialogDoes(const QString& path, const DictionaryPtr& section, int32_t firstRow) {
    const DelimitedText text = DelimitedText::ReadFile(FolderItem(path), ",");
    DelimitedText::CharAdvances advances;
    advances.fill(6.5f);
    benchmark::DoNotOptimize(text.ColumnWidth(advances, 498, 127));
    Strategy strategy;
    NoPopups popups;
    strategy.SetNumColumns(text.MaxColumns());
    strategy.LoadPrefs(section, popups, 0);
    ImportSeries series;
    strategy.ReadData(text, firstRow, series);
    return series;
}
