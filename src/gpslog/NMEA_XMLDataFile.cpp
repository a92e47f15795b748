#include "gpslog/NMEA_XMLDataFile.h"

#include "core/Vector2D.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943;
constexpr double kFeetPerSecondSquaredPerG = 32.174;

} // namespace

NMEA_XMLDataFile::NMEA_XMLDataFile(const FolderItem& file) : XMLDataFile(file, GetXMLKeys(), GetXMLDictElementPairs()) {}

const std::vector<XMLKeys>& NMEA_XMLDataFile::GetXMLKeys() {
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
    if (n >= 1) {
        const DictionaryPtr previous = Entry(n - 1, {"heading", "velocity"});
        const Vector2D a(previous->Value("heading").toDouble() * kDegreesToRadians,
                         previous->Value("velocity").toDouble());
        const Vector2D b(heading * kDegreesToRadians, velocity);
        // Turned so that the previous direction of travel points along +Y.
        const Vector2D d = b.RotatedBy(-a.Angle()) - a.RotatedBy(-a.Angle());
        const double f = SamplesPerSecond() * 1.0 / kFeetPerSecondSquaredPerG;
        lateral = d.X() * f;
        longitudinal = d.Y() * f;
    }
    entry.SetValue("lateralAccel", lateral);
    entry.SetValue("longitudinalAccel", longitudinal);
    XMLDataFile::AddEntry(entry);
}

bool NMEA_XMLDataFile::WriteDataToFile(const FolderItem& target, bool safe) {
    return XMLDataFile::WriteDataToFile(target, GetXMLKeys(), GetXMLDictElementPairs(), safe);
}
