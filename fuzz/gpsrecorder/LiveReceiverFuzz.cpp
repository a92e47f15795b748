// The input as a receiver's serial data: its first byte sets the size of the chunks it arrives in, and every
// change the receiver reports reads all its values, as the GPS Status window does.
#include "gpsrecorder/NMEAData.h"

#include <QTimeZone>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Whatever the line carried, the receiver holds no position off the globe and no speed of 1,000 knots or more
// (in ft/s, its units here).
void readEverything(NMEAData& data) {
    constexpr double kMaxFeetPerSecond = 1000 * 1.687809857094443;
    if (std::abs(data.Latitude()) > 90 || std::abs(data.Longitude()) > 180 ||
        !(std::abs(data.Velocity()) <= kMaxFeetPerSecond)) {
        std::abort();
    }
    volatile double sink = data.Altitude() + data.Heading() + data.NumSatellites() + data.HorizDilution();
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
