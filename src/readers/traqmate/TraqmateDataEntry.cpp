#include "readers/traqmate/TraqmateDataEntry.h"

TraqmateDataEntry::TraqmateDataEntry(double time, double longG, double latG, double mph, int32_t rpm)
    : mMPH(mph), mTime(time) {
    InitAccels(longG, latG, 1.0);
    mRPM = rpm;
}

TraqmateDataEntry TraqmateDataEntry::WithChangeOf(const TraqmateDataEntry& other) const {
    // The copy keeps the g values together with the force angle they give.
    TraqmateDataEntry entry = other;
    entry.mMPH = mMPH;
    entry.mTime = mTime;
    entry.mRPM = mRPM;
    return entry;
}
