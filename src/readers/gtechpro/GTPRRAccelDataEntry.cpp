/*
 * Decodes one sample block of a RR datafile. Device-axis counts are rotated into vehicle axes and
 * then scaled to g.
 */
#include "readers/gtechpro/GTPRRAccelDataEntry.h"

#include "core/Point3D.h"
#include "data/GTPRRRotator.h"
#include "readers/gtechpro/GTPRRBlockReading.h"

namespace {

// Covers the body after the length field: the axis and RPM words and a final checksum byte.
constexpr int kSampleBlockSize = 13;

} // namespace

bool GTPRRAccelDataEntry::ReadData(QByteArrayView& bytes, const GTPRRRotator& rotator,
                                   int32_t longitudinalRange, int32_t lateralRange) {
    constexpr int kLengthSize = 4;
    // The length must be exactly 13, not merely at least 13, so a damaged length stops the sample
    // loop.
    if (bytes.size() < kLengthSize || int32At(bytes, 0) != kSampleBlockSize ||
        bytes.size() < kLengthSize + kSampleBlockSize) {
        return false;
    }
    const QByteArrayView block = bytes.sliced(kLengthSize, kSampleBlockSize);
    if (!blockChecksumMatches(block)) {
        return false;
    }
    // `bytes` is advanced only after the checksum passes, so a rejected block leaves it unchanged.
    bytes = bytes.sliced(kLengthSize + kSampleBlockSize);
    const Point3D vehicle =
        rotator.Transform(Point3D(int16At(block, 4), int16At(block, 6), int16At(block, 8)));
    const double longitudinalHalf = longitudinalRange / 2.0;
    const double lateralHalf = lateralRange / 2.0;
    InitAccels(vehicle.X / longitudinalHalf, vehicle.Y / lateralHalf, vehicle.Z / longitudinalHalf);
    // RPM is the signed big-endian word at block offset 10, just before the checksum byte.
    mRPM = int16At(block, 10);
    return true;
}
