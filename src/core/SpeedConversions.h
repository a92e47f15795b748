#pragma once

// Feet per second and miles per hour, and the speed change an acceleration in g
// produces over a time step.
namespace SpeedConversions {

double FtPerSecToMPH(double feetPerSecond);
double MPHToFtPerSec(double milesPerHour);
// The speed change over one step: the mean of the two accelerations when `average`,
// the current one otherwise; in ft/s, or in mph scaled by 0.85 when `inMPH`.
double G_Over_Time_To_Velocity(double previousG, double currentG, double timeStep, bool inMPH, bool average);

} // namespace SpeedConversions
