/*
 * Builds one sample entry either from given values or from one entry of a recorded GPS file. Both
 * constructors set accelerations, RPM and position, and zero the calculated speed. SetPosition
 * converts the speed from feet per second.
 */
#include "gpslog/NMEADataEntry.h"

#include "core/SpeedConversions.h"
#include "data/DataException.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "platform/RuntimeException.h"

#include <cmath>

NMEADataEntry::NMEADataEntry(double longG, double latG, double vertG, int32_t rpm, double timeFromStart,
                             double latitude, double longitude, double headingDeg, double feetPerSecond) {
    // Here the vertical reading is taken as given, unlike the recorded-file constructor.
    InitAccels(longG, latG, vertG);
    mCalcMPH = 0;
    mRPM = rpm;
    SetPosition(timeFromStart, latitude, longitude, headingDeg, feetPerSecond);
}

NMEADataEntry::NMEADataEntry(const NMEA_XMLDataFile& file, int32_t index) {
    // Only the keys listed are asked for. A null result means no entry at that index.
    const DictionaryPtr entry = file.Entry(index, {"timeFromStart", "latitude", "longitude", "heading",
                                                   "velocity", "lateralAccel", "longitudinalAccel", "rpm"});
    if (!entry) {
        throw NilObjectException(QStringLiteral("The recorded file has no entry %1.").arg(index));
    }
    // A value that is no finite number would spread through every later calculation.
    const auto number = [&](const char* key) {
        const double value = entry->Value(QString::fromLatin1(key)).toDouble();
        if (!std::isfinite(value)) {
            throw DataException(
                QStringLiteral("The entry %1 of the recorded file has a %2 that is not a number.")
                    .arg(index)
                    .arg(QLatin1String(key)));
        }
        return value;
    };
    // A recorded sample has no vertical reading: the car is taken to be level.
    InitAccels(number("longitudinalAccel"), number("lateralAccel"), 1.0);
    mCalcMPH = 0;
    // A missing rpm gives 0, and rpm is not checked for being finite as the other values are.
    mRPM = entry->Lookup("rpm", 0).toInt32();
    SetPosition(number("timeFromStart"), number("latitude"), number("longitude"), number("heading"),
                number("velocity"));
}

void NMEADataEntry::SetPosition(double timeFromStart, double latitude, double longitude, double headingDeg,
                                double feetPerSecond) {
    mTimeFromStart = timeFromStart;
    mLatitude = latitude;
    mLongitude = longitude;
    mHeadingDeg = headingDeg;
    // Speed is stored in miles per hour; the other position values are kept as given.
    mMPH = SpeedConversions::FtPerSecToMPH(feetPerSecond);
}
