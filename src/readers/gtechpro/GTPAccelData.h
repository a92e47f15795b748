#pragma once

#include "data/AccelDataOf.h"

// What both G-Tech Pro readers share: the loggers record no speed (the session
// integrates it from longitudinal g) but do record engine RPM.
template <class Entry> class GTPAccelData : public AccelDataOf<Entry> {
protected:
    bool HasMPHData() const override { return false; }
    bool SupportsRPM() const override { return true; }
};
