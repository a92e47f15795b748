/*
 * Holds one imported sample; after LockMPH has run, SetMPH no longer changes the speed.
 */
#include "import/CSVDataEntry.h"

CSVDataEntry::CSVDataEntry(double time, double longG, double latG, int32_t rpm) : mTime(time) {
    InitAccels(longG, latG, 1.0);
    mRPM = rpm;
}

void CSVDataEntry::SetMPH(double mph) {
    if (!mLockMPH) {
        mMPH = mph;
    }
}

void CSVDataEntry::LockMPH(double mph) {
    mMPH = mph;
    mLockMPH = true;
}
