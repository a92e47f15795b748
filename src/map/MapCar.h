#pragma once

#include "core/Delegate.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <vector>

class CarGearingInfo;
class DataPoint;
class QPainter;
class SessionEntry;

// The car on a track map: the hooks through which its owner answers for the session's car, and the marker
// that shows where the car is at the playback time. Main thread only.
class MapCar {
public:
    // What the car hooks act on: the session whose car it is.
    struct Context {
        std::shared_ptr<SessionEntry> session;
    };
    // The session's car (never called by the map) and the change of car (from the Car button, which is never
    // shown), each with the context stored beside it.
    using GetDelegate = Delegate<std::shared_ptr<CarGearingInfo>(const Context& context)>;
    using ChangeDelegate = Delegate<void(const Context& context, std::shared_ptr<CarGearingInfo> car)>;

    MapCar();
    ~MapCar();

    void SetChangeCurrentCarDelegate(const ChangeDelegate& delegate, const Context& context);
    void SetGetCurrentCarDelegate(const GetDelegate& delegate, const Context& context);
    // The Car button's menu choice: the car at that index of the menu's list. The list is never filled (there
    // is no list of cars to fill it from), so no choice changes the car.
    void Choose(int32_t menuIndex);

    // The marker at the car's point at playback time `time`, shifted by the map's scroll values: a bar across
    // the track (once the playback has started) and two discs, in the current session's colours or another's.
    static void DrawMarker(QPainter& g, const DataPoint& point, double time, bool currentSession,
                           QPoint scroll);

private:
    std::vector<std::shared_ptr<CarGearingInfo>> mCars;
    ChangeDelegate mChange;
    Context mChangeContext;
    GetDelegate mGet;
    Context mGetContext;
};
