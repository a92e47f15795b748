#pragma once

#include "data/AccelDataEntryBase.h"

#include <cstdint>

class NMEA_XMLDataFile;

// One sample of a GPS session: time from the start, position in degrees (answered
// as North and East without projection), heading in degrees, the speed the GPS
// measured, and three g values from a logger's accelerometer or from the change of
// velocity between fixes.
class NMEADataEntry : public AccelDataEntryBase {
public:
    // From values already worked out; speed in ft/s.
    NMEADataEntry(double longG, double latG, double vertG, int32_t rpm, double timeFromStart, double latitude,
                  double longitude, double headingDeg, double feetPerSecond);
    // From entry `index` of a recorded GPS file; raises KeyNotFoundException when the
    // entry lacks a value the sample needs.
    NMEADataEntry(const NMEA_XMLDataFile& file, int32_t index);

    double East() const override { return mLongitude; }
    double HeadingDeg() const override { return mHeadingDeg; }
    double LatG() const override { return UnfilteredLatG() + mLatGAdj; }
    double LongG() const override { return UnfilteredLongG() + mLongGAdj; }
    // The measured speed; a speed computed elsewhere (SetMPH) does not replace it.
    double MPH() const override { return mMPH; }
    double North() const override { return mLatitude; }

    double LatGAdj() const { return mLatGAdj; }
    void LatGAdj(double value) { mLatGAdj = value; }
    double LongGAdj() const { return mLongGAdj; }
    void LongGAdj(double value) { mLongGAdj = value; }

private:
    void SetPosition(double timeFromStart, double latitude, double longitude, double headingDeg,
                     double feetPerSecond);

    double mHeadingDeg = 0;
    double mLatGAdj = 0;
    double mLatitude = 0;
    double mLongGAdj = 0;
    double mLongitude = 0;
    double mMPH = 0;
    double mTimeFromStart = 0;
};
