#pragma once

#include "readers/DeviceReaders.h"

// One factory per GPS log reader, in the order the reader search asks them, after the
// device readers and before the delimited-text reader: NMEA text log, recorded GPS file.
std::vector<AccelDataFactory> GpsLogReaderFactories();
