/*
 * Gives the NMEA file type from one function-local static object, built on the first call.
 */
#include "gpslog/NMEAFileType.h"

const FileType& NMEAFileType::NMEA_XMLDataFile() {
    static const FileType type{"NMEA Datafile", "gps", "Nmea", "CvVm"};
    return type;
}
