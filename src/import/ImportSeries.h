#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The five series an import turns a file's rows into, one value per imported row in file order. The RPM and
// speed series stay empty when no column gives them.
struct ImportSeries {
    std::vector<double> times;        // seconds
    std::vector<int32_t> rpms;        // engine RPM
    std::vector<double> mphs;         // speed, mph
    std::vector<double> lateral;      // g, positive to the right
    std::vector<double> longitudinal; // g, positive when speeding up
    std::vector<int32_t> lines;       // the file's line of each row, from 1, for messages

    // Makes room for rows more values in each series that will get them, so that reading a long file
    // allocates each series once instead of doubling it (and holding the old copy while it doubles).
    void Reserve(size_t rows, bool withRPM, bool withMPH);
};

#include <QString>

// Why the series cannot make a session's samples, for the user; empty when they can: as many lateral and
// longitudinal values as times, at least one row, and the times strictly increasing. Other series are refused
// whole, before anything (smoothing included) works on them.
QString ImportRefusal(const ImportSeries& series);
inline bool IsImportable(const ImportSeries& series) {
    return ImportRefusal(series).isEmpty();
}
