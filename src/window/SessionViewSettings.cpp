/*
 * Turns a session's view state into a settings dictionary and back. Write stores only what differs
 * from the defaults. Restore reads a key only when it holds the expected value kind, and
 * restoreRange clamps a saved range to the recording before applying it.
 */
#include "window/SessionViewSettings.h"

#include "analysis/CarGearingInfo.h"
#include "analysis/SessionEntry.h"
#include "core/MathExtras.h"

#include <algorithm>

namespace {

const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kStartAngle = QStringLiteral("startAngle");
const QString kZoom = QStringLiteral("zoom");
const QString kCarID = QStringLiteral("carID");

bool holds(const DictionaryPtr& settings, const QString& key, Value::Kind kind) {
    // The kind must match exactly: an Int32 stored under zoom, say, is not read as a Double.
    return settings->HasKey(key) && settings->Value(key).kind() == kind;
}

void restoreRange(const DictionaryPtr& settings, SessionEntry& entry) {
    if (!holds(settings, kStart, Value::Kind::Int32) || !holds(settings, kEnd, Value::Kind::Int32)) {
        return;
    }
    const int32_t count = entry.RawSampleCount();
    const int32_t start = std::max(0, settings->Value(kStart).toInt32());
    // Example: a saved 10..500 on a recording of 300 samples becomes 10..299. A saved 350..500
    // gives start 350 past end 299 and is dropped.
    const int32_t end = std::min(count - 1, settings->Value(kEnd).toInt32());
    if (start > end || start >= count) {
        return;
    }
    entry.RawSampleSetStartEnd(start, end);
}

} // namespace

DictionaryPtr SessionViewSettings::Write(const SessionEntry& entry) {
    DictionaryPtr settings = Dictionary::Create();
    if (!entry.AutoCropped()) {
        settings->SetValue(kStart, Value(entry.RawSampleStart()));
        settings->SetValue(kEnd, Value(entry.RawSampleEnd()));
    }
    // A start angle of 0 and a zoom of 100 are the defaults, so they are left out, and the
    // comparison tolerates rounding.
    if (!MathExtras::IsZero(entry.StartAngle())) {
        settings->SetValue(kStartAngle, Value(entry.StartAngle()));
    }
    if (!MathExtras::IsZero(entry.Zoom() - 100.0)) {
        settings->SetValue(kZoom, Value(entry.Zoom()));
    }
    if (const std::shared_ptr<CarGearingInfo> car = entry.GetCarEntry()) {
        settings->SetValue(kCarID, Value(car->uniqueID()));
    }
    return settings;
}

void SessionViewSettings::Restore(const DictionaryPtr& settings, SessionEntry& entry, bool firstSession,
                                  double& zoom, std::shared_ptr<CarGearingInfo>& car,
                                  const CarFinder& findCar) {
    if (!settings) {
        return;
    }
    restoreRange(settings, entry);
    if (holds(settings, kStartAngle, Value::Kind::Double)) {
        entry.SetStartAngle(settings->Value(kStartAngle).toDouble());
    }
    if (firstSession && holds(settings, kZoom, Value::Kind::Double)) {
        zoom = settings->Value(kZoom).toDouble();
    }
    if (holds(settings, kCarID, Value::Kind::String)) {
        // car takes findCar's result for the ID as it comes, with no check before the assignment.
        car = findCar(settings->Value(kCarID).toString());
    }
}
