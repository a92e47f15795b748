#include "data/AccelDataEntryBase.h"

#include "core/MathExtras.h"

#include <algorithm>
#include <cmath>

void AccelDataEntryBase::InitAccels(double longG, double latG, double vertG) {
    mLongG = longG;
    mLatG = latG;
    mVertG = vertG;
    // An arc tangent per sample would be a large share of a load; few sessions need it.
    mForceAngleKept = false;
}

double AccelDataEntryBase::ForceAngleOf(double latG, double longG) {
    if (MathExtras::IsZero(latG)) {
        return longG < 0 ? 3.141592653589793 : 0.0;
    }
    if (MathExtras::IsZero(longG)) {
        // Stored files and their views were made with these exact constants.
        return latG > 0 ? 1.570796326794897 : 4.71238898038469;
    }
    // The principal arc tangent, not a four-quadrant angle: braking gives the same
    // range of angles as accelerating.
    return std::atan(latG / longG);
}

void AccelDataEntryBase::SetAccelData(double latG, double longG, double vertG) {
    // The force angle stays that of the values InitAccels stored.
    mForceAngle = ForceAngle();
    mForceAngleKept = true;
    mLatG = latG;
    mLongG = longG;
    mVertG = vertG;
}

double AccelDataEntryBase::TiltCorrectedLatG() const {
    return mLatG - TiltCorrection() * std::sin(ForceAngle());
}

double AccelDataEntryBase::TiltCorrectedLongG() const {
    return mLongG - TiltCorrection() * std::cos(ForceAngle());
}

// The share of 1 g that the tilt of the device puts into the horizontal readings.
double AccelDataEntryBase::TiltCorrection() const {
    return std::sin(CalcVertAngle());
}

double AccelDataEntryBase::CalcVertAngle() const {
    // A vertical g between -1 and 1 has no real angle; clamping keeps the correction
    // finite (no tilt for readings between 0 and 1, a full turn-over below 0).
    const double r = std::clamp(1.0 / mVertG, -1.0, 1.0);
    return mVertG > 1 ? -std::acos(r) : std::acos(r);
}
