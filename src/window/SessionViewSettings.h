#pragma once

#include "platform/Dictionary.h"

#include <QString>

#include <functional>
#include <memory>

class CarGearingInfo;
class SessionEntry;

// The view settings a session window keeps per session file: "start" and "end" (the kept raw range, only
// for a session cropped by hand), "startAngle" (radians, when turned), "zoom" (percent, when not 100) and
// "carID" (when the session has a car).
class SessionViewSettings {
public:
    using CarFinder = std::function<std::shared_ptr<CarGearingInfo>(const QString& id)>;

    // What is kept for the session; empty when nothing differs from the defaults, which drops the file's
    // entry.
    static DictionaryPtr Write(const SessionEntry& entry);

    // Applies saved settings to a session not yet prepared. A value of another type than its key needs is
    // skipped; the range only comes with both ends, clamped to the recording, and is ignored when it keeps
    // no sample (a shorter recording saved under the same file). zoom and car are changed only when the
    // settings give them; the zoom only for the window's first session.
    static void Restore(const DictionaryPtr& settings, SessionEntry& entry, bool firstSession, double& zoom,
                        std::shared_ptr<CarGearingInfo>& car, const CarFinder& findCar);
};
