#pragma once

#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One satellite of a GSV message, as given in the sentence.
struct NMEASatellite {
    int32_t satNbr = 0;
    double satElevation = 0;
    double satAzimuth = 0;
    double satSNR = 0;
};

// What one line of an NMEA log says: the sentence dictionary. A field that the
// sentence does not set stays empty; units follow the parse's unit setting.
struct NMEASentence {
    std::string key; // the sentence name as written, or the joined names of a logger record
    std::optional<bool> locked;
    // The instant of the sentence: UTC, milliseconds since 1970-01-01T00:00Z.
    std::optional<qint64> date;
    // True when the sentence carries only a time of day, placed on the clock's date.
    bool dateFromClock = false;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<int32_t> numSatellites;
    std::optional<double> horizDilution;
    std::optional<double> altitude;
    std::optional<double> heading;  // degrees, as given
    std::optional<double> velocity; // ft/s or m/s by the unit setting
    std::optional<int32_t> satelliteListCount;
    std::optional<int32_t> satelliteListIndex;
    std::optional<std::vector<NMEASatellite>> satelliteList;
    std::optional<double> accelLong;
    std::optional<double> accelLat;
    std::optional<double> accelVert;

    bool hasAccelerations() const { return accelLong && accelLat && accelVert; }
};
