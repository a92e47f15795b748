#include "gpslog/NMEADataEntry.h"

#include "core/SpeedConversions.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "platform/RuntimeException.h"

NMEADataEntry::NMEADataEntry(double longG, double latG, double vertG, int32_t rpm, double timeFromStart,
                             double latitude, double longitude, double headingDeg, double feetPerSecond) {
    InitAccels(longG, latG, vertG);
    mCalcMPH = 0;
    mRPM = rpm;
    SetPosition(timeFromStart, latitude, longitude, headingDeg, feetPerSecond);
}

NMEADataEntry::NMEADataEntry(const NMEA_XMLDataFile& file, int32_t index) {
    const DictionaryPtr entry = file.Entry(index, {"timeFromStart", "latitude", "longitude", "heading",
                                                   "velocity", "lateralAccel", "longitudinalAccel", "rpm"});
    if (!entry) {
        throw NilObjectException(QStringLiteral("The recorded file has no entry %1.").arg(index));
    }
    // A recorded sample has no vertical reading: the car is taken to be level.
    InitAccels(entry->Value("longitudinalAccel").toDouble(), entry->Value("lateralAccel").toDouble(), 1.0);
    mCalcMPH = 0;
    mRPM = entry->Lookup("rpm", 0).toInt32();
    SetPosition(entry->Value("timeFromStart").toDouble(), entry->Value("latitude").toDouble(),
                entry->Value("longitude").toDouble(), entry->Value("heading").toDouble(),
                entry->Value("velocity").toDouble());
}

void NMEADataEntry::SetPosition(double timeFromStart, double latitude, double longitude, double headingDeg,
                                double feetPerSecond) {
    mTimeFromStart = timeFromStart;
    mLatitude = latitude;
    mLongitude = longitude;
    mHeadingDeg = headingDeg;
    mMPH = SpeedConversions::FtPerSecToMPH(feetPerSecond);
}
