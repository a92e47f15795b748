/*
 * Turns one line of the export into a sample. Only four-field lines with a whole-number RPM are
 * kept.
 */
#include "readers/gtechpro/GTPExportAccelDataEntry.h"

#include "core/IntegerMath.h"
#include "platform/NumberText.h"
#include "readers/ReaderText.h"

#include <array>
#include <cmath>

bool GTPExportAccelDataEntry::ReadDataLine(QByteArrayView line) {
    if (!startsWithDigit(line)) {
        return false;
    }
    const LineFields fields(line, ',');
    if (fields.size() != 4) {
        return false;
    }
    std::array<double, 4> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = leadingFiniteDouble(fields[qsizetype(i)]);
    }
    const double rpm = values[1];
    // A value within 0.0005 of a whole number counts as whole: 3000.0004 becomes 3000, while
    // 3000.5 is refused.
    if (std::fabs(rpm - std::round(rpm)) >= 0.0005) {
        return false;
    }
    mRPM = IntegerMath::IRound(rpm);
    InitAccels(values[2], values[3], 1.0);
    return true;
}
