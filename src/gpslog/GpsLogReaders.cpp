/*
 * Lists the GPS log reader factories, NMEA text first and the recorded GPS file second.
 */
#include "gpslog/GpsLogReaders.h"

#include "gpslog/NMEADataFile.h"
#include "gpslog/NMEA_XMLAccelData.h"

std::vector<AccelDataFactory> GpsLogReaderFactories() {
    return {[] { return std::make_unique<NMEADataFile>(); },
            [] { return std::make_unique<NMEA_XMLAccelData>(); }};
}
