#include "core/MathExtras.h"

#include <array>
#include <cmath>

namespace MathExtras {
namespace {

constexpr int kTableSize = 360;
// Slightly below pi/180; the stored tables and every angle drawn from them rely on it.
constexpr double kDegreesToRadians = 0.017453292519943;
constexpr double kZeroThreshold = 1e-9;

struct TrigTables {
    std::array<double, kTableSize> cosines;
    std::array<double, kTableSize> sines;

    TrigTables() {
        for (int i = 0; i < kTableSize; ++i) {
            const double radians = i * kDegreesToRadians;
            cosines[i] = std::cos(radians);
            sines[i] = std::sin(radians);
        }
    }
};

// A function-local static is built exactly once, also when several threads make
// their first look-up together; afterwards the tables are only read.
const TrigTables& tables() {
    static const TrigTables built;
    return built;
}

// The index of the angle reduced to 0..359. A remainder instead of repeated
// additions of whole turns keeps very negative angles (a saturated conversion
// gives INT32_MIN) to one step; the entry read is the same.
int tableIndex(int32_t degrees) {
    const int remainder = degrees % kTableSize;
    return remainder < 0 ? remainder + kTableSize : remainder;
}

} // namespace

double sinTable(int32_t degrees) {
    return tables().sines[tableIndex(degrees)];
}

double cosTable(int32_t degrees) {
    return tables().cosines[tableIndex(degrees)];
}

bool IsZero(double x) {
    return std::fabs(x) < kZeroThreshold;
}

double FiniteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace MathExtras
