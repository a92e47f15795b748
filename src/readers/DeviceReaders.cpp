/*
 * Builds the device reader factories. Each factory, made by factoryOf, is a captureless lambda
 * that returns a fresh default-constructed reader on every call.
 */
#include "readers/DeviceReaders.h"

#include "readers/edelbrock/EdelbrockQuikData.h"
#include "readers/gtac/gtacData.h"
#include "readers/gtechpro/GTPExportAccelData.h"
#include "readers/gtechpro/GTPRRAccelData.h"
#include "readers/traqmate/TraqmateData.h"

namespace {

// One template stands in for a lambda per reader, so the list below stays a plain sequence.
template <class Reader> AccelDataFactory factoryOf() {
    return [] { return std::make_unique<Reader>(); };
}

} // namespace

std::vector<AccelDataFactory> DeviceReaderFactories() {
    return {factoryOf<GTPExportAccelData>(), factoryOf<GTPRRAccelData>(), factoryOf<EdelbrockQuikData>(),
            factoryOf<TraqmateData>(), factoryOf<gtacData>()};
}
