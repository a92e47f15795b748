#pragma once

#include "import/ColumnPopups.h"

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
