#include "readers/gtechpro/GTPRRAccelDataEntry.h"

#include "core/Point3D.h"
#include "data/GTPRRRotator.h"
#include "readers/gtechpro/GTPRRBlockReading.h"

#include <QIODevice>

namespace {

constexpr int kSampleBlockSize = 13;

} // namespace

bool GTPRRAccelDataEntry::ReadData(QDataStream& stream, const GTPRRRotator& rotator,
                                   int32_t longitudinalRange, int32_t lateralRange) {
    QIODevice* device = stream.device();
    const qint64 start = device->pos();
    QByteArray block;
    if (!readLengthPrefixedBlock(stream, block) || block.size() != kSampleBlockSize ||
        !blockChecksumMatches(block)) {
        device->seek(start);
        stream.resetStatus();
        return false;
    }
    const Point3D vehicle =
        rotator.Transform(Point3D(int16At(block, 4), int16At(block, 6), int16At(block, 8)));
    const double longitudinalHalf = longitudinalRange / 2.0;
    const double lateralHalf = lateralRange / 2.0;
    InitAccels(vehicle.X / longitudinalHalf, vehicle.Y / lateralHalf, vehicle.Z / longitudinalHalf);
    mRPM = int16At(block, 10);
    return true;
}
