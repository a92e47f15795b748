#pragma once

#include "gpslog/XMLDataFile.h"

// The recorded GPS file (".gps"): an XML data file with root "NMEAData" and one
// "entry" per recorded fix (time, position, altitude, heading, speed, and the
// lateral and longitudinal g derived from the change of velocity when it is added).
class NMEA_XMLDataFile : public XMLDataFile {
public:
    // An empty recording.
    NMEA_XMLDataFile() = default;
    // The recording in the file; empty when the file does not read as one.
    explicit NMEA_XMLDataFile(const FolderItem& file);

    // Whether the file reads as a recorded GPS file. Never raises.
    static bool CheckFile(const FolderItem& file);

    // Adds one fix: seconds since the start, longitude and latitude in degrees,
    // altitude, heading in degrees and speed in ft/s. The g values come from the
    // change of velocity since the previous fix at the file's sample rate; the first
    // fix gets 0.
    void AddEntry(double timeFromStart, double longitude, double latitude, double altitude, double heading,
                  double velocity);
    bool WriteDataToFile(const FolderItem& target, bool safe);

private:
    static const std::vector<XMLKeys>& GetXMLKeys();
    static const std::vector<Pair>& GetXMLDictElementPairs();
};
