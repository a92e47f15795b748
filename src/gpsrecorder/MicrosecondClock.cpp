/*
 * Supplies the live microsecond clock: the steady clock's reading as a double count of whole
 * microseconds.
 */
#include "gpsrecorder/MicrosecondClock.h"

#include <chrono>

MicrosecondClock systemMicrosecondClock() {
    return [] {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return double(std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count());
    };
}
