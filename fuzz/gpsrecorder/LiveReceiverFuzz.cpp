// The input as a receiver's serial data: its first byte sets the size of the chunks it arrives in, and every
// change the receiver reports reads all its values, as the GPS Status window does.
#include "gpsrecorder/NMEAData.h"

#include <QTimeZone>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Whatever the line carried, the receiver holds no position off the globe, no speed below 0 or above 1,000
// knots, no course outside 0 to 360 degrees and no altitude below -1,000 m or above 100,000 m (in feet and
// ft/s, its units here).
void readEverything(NMEAData& data) {
    constexpr double kMaxFeetPerSecond = 1000 * 1.687809857094443;
    constexpr double kMetresToFeet = 3.280839895;
    if (std::abs(data.Latitude()) > 90 || std::abs(data.Longitude()) > 180 ||
        !(data.Velocity() >= 0 && data.Velocity() <= kMaxFeetPerSecond) ||
        !(data.Heading() >= 0 && data.Heading() <= 360) ||
        !(data.Altitude() >= -1000 * kMetresToFeet && data.Altitude() <= 100000 * kMetresToFeet)) {
        std::abort();
    }
    volatile double sink = data.NumSatellites() + data.HorizDilution();
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const qsizetype chunk = 1 + data[0] % 97;
    const QByteArrayView text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    NMEAData receiver(
        nullptr, [] { return 1e6; },
        [] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30), Qt::UTC); });
    const auto read = NMEAData::ChangedDelegate::FromCallable(&receiver, readEverything);
    receiver.AddFixChangedDelegate(read);
    receiver.AddPositionVelocityChangedDelegate(read);
    receiver.AddPrecisionAndActiveSatellitesChangedDelegate(read);
    receiver.AddSatellitesInViewChangedDelegate(read);
    receiver.SetUnrecognisedSentenceHandler([](const QString&) {});
    for (qsizetype at = 0; at < text.size(); at += chunk) {
        receiver.ReceiveData(text.sliced(at, std::min(chunk, text.size() - at)));
    }
    return 0;
}
