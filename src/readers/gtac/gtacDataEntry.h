#pragma once

#include "data/AccelDataEntryBase.h"

// One resampled sample of a g-tac data message: RPM, longitudinal and lateral g. The
// file has no speed; the session computes it from the longitudinal g.
class gtacDataEntry : public AccelDataEntryBase {
public:
    gtacDataEntry(double rpm, double longG, double latG);
};
