#include "data/AccelDataEntryBase.h"

#include "core/MathExtras.h"

#include <algorithm>
#include <cmath>

void AccelDataEntryBase::InitAccels(double longG, double latG, double vertG) {
    mLongG = longG;
    mLatG = latG;
    mVertG = vertG;
    if (MathExtras::IsZero(mLatG)) {
        mForceAngle = mLongG < 0 ? 3.141592653589793 : 0.0;
    } else if (MathExtras::IsZero(mLongG)) {
        // Stored files and their views were made with these exact constants.
        mForceAngle = mLatG > 0 ? 1.570796326794897 : 4.71238898038469;
    } else {
        // The principal arc tangent, not a four-quadrant angle: braking gives the same
        // range of angles as accelerating.
        mForceAngle = std::atan(mLatG / mLongG);
    }
}

void AccelDataEntryBase::SetAccelData(double latG, double longG, double vertG) {
    mLatG = latG;
    mLongG = longG;
    mVertG = vertG;
}

double AccelDataEntryBase::TiltCorrectedLatG() const {
    return mLatG - TiltCorrection() * std::sin(mForceAngle);
}

double AccelDataEntryBase::TiltCorrectedLongG() const {
    return mLongG - TiltCorrection() * std::cos(mForceAngle);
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
