/*
 * Converts between ft/s and mph, and turns an acceleration in g held over a time step into a speed
 * change.
 */
#include "core/SpeedConversions.h"

namespace SpeedConversions {
namespace {
constexpr double kSecondsPerHour = 3600.0;
constexpr double kFeetPerMile = 5280.0;
constexpr double kStandardGravity = 32.174; // ft/s² per g
constexpr double kMPHChangeFactor = 0.85;
} // namespace

double FtPerSecToMPH(double feetPerSecond) { return (feetPerSecond * kSecondsPerHour) / kFeetPerMile; }

double MPHToFtPerSec(double milesPerHour) { return (milesPerHour * kFeetPerMile) / kSecondsPerHour; }

double G_Over_Time_To_Velocity(double previousG, double currentG, double timeStep, bool inMPH, bool average) {
    const double g = average ? (previousG + currentG) / 2.0 : currentG;
    const double change = (g * kStandardGravity) * timeStep;
    if (!inMPH) {
        return change;
    }
    // Same ft/s-to-mph step as FtPerSecToMPH, then scaled by 0.85; e.g. 1 g for 1 s gives 32.174
    // ft/s, about 21.94 mph, then 18.65.
    return ((change * kSecondsPerHour) / kFeetPerMile) * kMPHChangeFactor;
}

} // namespace SpeedConversions
