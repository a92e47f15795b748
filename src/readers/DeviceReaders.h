#pragma once

#include "data/AccelData.h"

#include <functional>
#include <memory>
#include <vector>

// Makes one new, unloaded session reader.
using AccelDataFactory = std::function<std::unique_ptr<AccelData>()>;

// One factory per device reader, in the order the reader search asks them: G-Tech Pro
// export, G-Tech Pro RR datafile, Edelbrock QuikData, Traqmate, g-tac. The search asks
// the GPS log readers and the delimited-text reader after these.
std::vector<AccelDataFactory> DeviceReaderFactories();
