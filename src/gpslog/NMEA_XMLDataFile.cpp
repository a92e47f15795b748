/*
 * Maps the recorded GPS file's XML elements to dictionary keys and hands reading, checking and
 * writing to XMLDataFile with that one mapping. AddEntry stores each fix and derives its lateral
 * and longitudinal g from the change of velocity since the last stored entry, so fixes must be
 * added in time order at the file's sample rate.
 */
#include "gpslog/NMEA_XMLDataFile.h"

#include "gpslog/VelocityChange.h"

NMEA_XMLDataFile::NMEA_XMLDataFile(const FolderItem& file)
    : XMLDataFile(file, GetXMLKeys(), GetXMLDictElementPairs()) {}

const std::vector<XMLKeys>& NMEA_XMLDataFile::GetXMLKeys() {
    // Built once on first use and shared by the constructor, CheckFile and WriteDataToFile, so a
    // written file reads back with the same keys.
    static const std::vector<XMLKeys> myXMLKeys{
        {"elapsedTime", "timeFromStart", "Number"},
        {"longitude", "longitude", "Number"},
        {"latitude", "latitude", "Number"},
        {"altitude", "altitude", "Number"},
        {"heading", "heading", "Number"},
        {"velocity", "velocity", "Number"},
        {"cornering", "lateralAccel", "Number"},
        {"accel", "longitudinalAccel", "Number"},
        {"rpm", "rpm", "Number"},
        {"title", "sessionTitle", "String"},
        {"start", "sessionDate", "Date"},
        {"samplesPerSecond", "samplesPerSecond", "Integer"},
        {"entries", "entries", "Dictionary"},
        {"NMEAData", "", "Dictionary"},
    };
    return myXMLKeys;
}

const std::vector<Pair>& NMEA_XMLDataFile::GetXMLDictElementPairs() {
    static const std::vector<Pair> myXMLDictElementPairs{{"entries", "entry"}};
    return myXMLDictElementPairs;
}

bool NMEA_XMLDataFile::CheckFile(const FolderItem& file) {
    // A throwaway empty instance: only whether the read succeeds is kept.
    NMEA_XMLDataFile candidate;
    return candidate.ReadFile(file, GetXMLKeys(), GetXMLDictElementPairs());
}

void NMEA_XMLDataFile::AddEntry(double timeFromStart, double longitude, double latitude, double altitude,
                                double heading, double velocity) {
    Dictionary entry;
    entry.SetValue("timeFromStart", timeFromStart);
    entry.SetValue("longitude", longitude);
    entry.SetValue("latitude", latitude);
    entry.SetValue("altitude", altitude);
    entry.SetValue("heading", heading);
    entry.SetValue("velocity", velocity);
    double lateral = 0;
    double longitudinal = 0;
    const int32_t n = NumPoints();
    // The first fix has no earlier velocity, so its g stays 0.
    if (n >= 1) {
        const DictionaryPtr previous = Entry(n - 1, {"heading", "velocity"});
        // Both velocities come from heading and speed, and the rate scales their difference into g
        // per sample step.
        const VelocityChange::G g =
            VelocityChange::Between(VelocityChange::FromHeading(previous->Value("heading").toDouble(),
                                                                previous->Value("velocity").toDouble()),
                                    VelocityChange::FromHeading(heading, velocity), SamplesPerSecond());
        lateral = g.lateral;
        longitudinal = g.longitudinal;
    }
    entry.SetValue("lateralAccel", lateral);
    entry.SetValue("longitudinalAccel", longitudinal);
    // Added last, so NumPoints above still counted only the earlier fixes when the previous one
    // was looked up.
    XMLDataFile::AddEntry(entry);
}

bool NMEA_XMLDataFile::WriteDataToFile(const FolderItem& target, bool safe) {
    return XMLDataFile::WriteDataToFile(target, GetXMLKeys(), GetXMLDictElementPairs(), safe);
}
