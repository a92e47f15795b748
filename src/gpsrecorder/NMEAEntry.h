#pragma once

// One sample of the live receiver as the GPS Status window queues it for recording.
struct NMEAEntry {
    double time = 0;      // seconds since the window was shown, of the receiver's latest change
    double longitude = 0; // decimal degrees, east positive
    double latitude = 0;  // decimal degrees, north positive
    double altitude = 0;  // feet
    double heading = 0;   // degrees
    double velocity = 0;  // ft/s
};
