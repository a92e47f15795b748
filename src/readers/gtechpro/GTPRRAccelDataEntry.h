#pragma once

#include "readers/gtechpro/GTPAccelDataEntry.h"

#include <QByteArrayView>
#include <cstdint>

class GTPRRRotator;

// One sample of a G-Tech Pro RR datafile.
class GTPRRAccelDataEntry : public GTPAccelDataEntry {
public:
    // Reads the length-prefixed 13-byte sample block at the front of `bytes` and steps
    // past it: the device-axis reading is turned into vehicle axes and scaled to g by the
    // ranges (a reading of half the range is 1 g; vertical uses the longitudinal range).
    // False, with `bytes` as they were, when the block is missing, cut short, of another
    // length or fails its checksum.
    bool ReadData(QByteArrayView& bytes, const GTPRRRotator& rotator, int32_t longitudinalRange,
                  int32_t lateralRange);
};
