/*
 * Parses one tab-separated data line into a sample. The line must start with a digit and hold
 * exactly twelve fields. Each channel is then read from the column the preferences give it. An off
 * channel reads 0, or NaN for speed.
 */
#include "readers/edelbrock/EdelbrockQuikDataEntry.h"

#include "core/IntegerMath.h"
#include "data/DataException.h"
#include "platform/NumberText.h"
#include "readers/ReaderText.h"
#include "readers/edelbrock/EdelbrockQuikDataColumns.h"

#include <cmath>
#include <limits>

namespace {

constexpr qsizetype kFieldCount = 12;

// An off column reads 0. A column past the last field is a preferences error, raised as a
// DataException with one-based numbers, so column index 12 shows as 13.
double channelValue(const LineFields& fields, int32_t column) {
    if (column < 0) {
        return 0.0;
    }
    if (column >= kFieldCount) {
        throw DataException(QStringLiteral("The Edelbrock QuikData preferences name column %1, but the data "
                                           "lines have only %2 columns.")
                                .arg(column + 1)
                                .arg(kFieldCount));
    }
    return leadingFiniteDouble(fields[column]);
}

} // namespace

EdelbrockQuikDataEntry::ScanSettings EdelbrockQuikDataEntry::CurrentScanSettings() {
    return {.speedDisabled = EdelbrockQuikDataColumns::SpeedDisabled()};
}

bool EdelbrockQuikDataEntry::ReadDataLine(QByteArrayView line,
                                          const EdelbrockQuikDataColumns::Columns& columns) {
    if (!startsWithDigit(line)) {
        return false;
    }
    const LineFields fields(line, '\t');
    // A line with eleven separators gives exactly twelve fields; any other count is refused, not
    // thrown.
    if (fields.size() != kFieldCount) {
        return false;
    }
    const double rpm = channelValue(fields, columns.rpm);
    // With the RPM channel off every RPM reads 0, so only the line's shape decides.
    if (columns.rpm >= 0 && rpm == 0.0) {
        return false;
    }
    mRPM = IntegerMath::IRound(rpm);
    InitAccels(channelValue(fields, columns.longAccel), channelValue(fields, columns.latAccel), 1.0);
    mMPH =
        columns.speed >= 0 ? channelValue(fields, columns.speed) : std::numeric_limits<double>::quiet_NaN();
    return true;
}
