#include "readers/traqmate/TraqmateDataEntry.h"

TraqmateDataEntry::TraqmateDataEntry(double time, double longG, double latG, double mph, int32_t rpm)
    : mMPH(mph), mTime(time) {
    InitAccels(longG, latG, 1.0);
    mRPM = rpm;
}
