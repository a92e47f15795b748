/*
 * Gives the readers their real clock: each call returns the current UTC time.
 */
#include "gpslog/UtcClock.h"

UtcClock systemUtcClock() {
    return [] { return QDateTime::currentDateTimeUtc(); };
}
