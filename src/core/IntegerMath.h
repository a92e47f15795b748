#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cmath>
#include <cstdint>

// Double (and text) to Int32 conversions used for pixel positions, counts and
// indexes. Every result goes through saturatingInt32: the fraction is dropped,
// out-of-range values stick at the Int32 ends and NaN gives 0.
namespace IntegerMath {

// The leading number of the text ("12.7abc" is 12, "" and "abc" are 0).
int32_t CInt(QStringView text);
int32_t CInt(QByteArrayView text);
int32_t IAbs(double x);
int32_t IFloorSaturated(double x);
// Floor first, so -0.5 gives -1. Inline for the values pixels take, as IRound.
inline int32_t IFloor(double x) {
    constexpr double kLimit = 2147483647.0;
    if (!(std::abs(x) < kLimit)) {
        return IFloorSaturated(x);
    }
    const auto whole = static_cast<int64_t>(x);
    return static_cast<int32_t>(whole - (x < static_cast<double>(whole)));
}
// The larger (smaller) of the two Doubles, chosen before converting: IMax(2.7, 2.5)
// is 2. A NaN on either side makes the comparison false, so the second one wins.
int32_t IMax(double a, double b);
int32_t IMin(double a, double b);
int32_t IRoundSaturated(double x);
// Halves round away from zero. Inline and without a library call for the values pixels take: the whole
// part by truncation, then the fraction (exact, as x - trunc(x) is for any double this small) decides.
// A NaN or a value outside the Int32 range goes through IRoundSaturated. Plots round millions of points.
inline int32_t IRound(double x) {
    constexpr double kLimit = 2147483647.0;
    if (!(std::abs(x) < kLimit)) {
        return IRoundSaturated(x);
    }
    const auto whole = static_cast<int64_t>(x);
    const double fraction = x - static_cast<double>(whole);
    return static_cast<int32_t>(whole + (fraction >= 0.5) - (fraction <= -0.5));
}
int32_t ITrunc(double x);

} // namespace IntegerMath
