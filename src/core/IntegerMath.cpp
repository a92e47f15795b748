/*
 * Out-of-line conversions to Int32: each rounds, picks or parses in Double first and only then
 * clamps through saturatingInt32.
 */
#include "core/IntegerMath.h"

#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"

#include <cmath>

namespace IntegerMath {

int32_t CInt(QStringView text) {
    return saturatingInt32(leadingDouble(text));
}

int32_t CInt(QByteArrayView text) {
    return saturatingInt32(leadingDouble(text));
}

// The absolute value is taken as a Double, so IAbs(-3e9) saturates to 2147483647 instead of
// negating an Int32.
int32_t IAbs(double x) {
    return saturatingInt32(x < 0 ? -x : x);
}

int32_t IFloorSaturated(double x) {
    return saturatingInt32(std::floor(x));
}

int32_t IMax(double a, double b) {
    return saturatingInt32(b < a ? a : b);
}

int32_t IMin(double a, double b) {
    return saturatingInt32(a < b ? a : b);
}

int32_t IRoundSaturated(double x) {
    return saturatingInt32(std::round(x));
}

int32_t ITrunc(double x) {
    return saturatingInt32(x);
}

} // namespace IntegerMath
