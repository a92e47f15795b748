#pragma once

// What the session entry's own source files share: its build's inputs and results, the claim a change takes,
// and the constants of its geometry. Only SessionEntry*.cpp include it.

#include "analysis/SessionEntry.h"
#include "analysis/SessionEntryShared.h"

namespace SessionEntryDetail {
using SessionEntryShared::kDefaultRolloutFeet;
using SessionEntryShared::kDrawingMargin;
using SessionEntryShared::stopRequested;

inline constexpr double kFitMargin = 40.0;           // free drawing units on each axis after a fit
inline constexpr double kComputedScale = 100.0;      // computed positions per track unit
inline constexpr double kFinePlotScale = 100.0;      // fine plot units per plot unit
inline constexpr double kZoomThreshold = 0.25;       // smaller zoom changes are ignored
inline constexpr double kStartAngleThreshold = 1e-8; // radians; smaller turns are ignored
inline constexpr double kDistanceTolerance = 0.25;   // feet

inline DataPoint copyShifted(const DataPoint& point, double offset) {
    return DataPoint(point, 1.0, offset, offset);
}

// Where a build puts the points: the geometry it reads of its entry. Its results keep it,
// so that the lookups place the time points as the build placed its drawing points, and
// the next build can reuse what does not depend on what changed.
struct Placement {
    std::shared_ptr<const ComputedPoints> fullPoints;
    double fullScale = 0.0;
    int32_t multiplier = 100;
    double startX = 0.0;
    double startY = 0.0;
    double zoom = 100.0;
    double samplesPerSecond = 1.0;

    // The same fine plot: everything but the zoom and the rate.
    bool sameFinePlot(const Placement& other) const {
        return fullPoints == other.fullPoints && fullScale == other.fullScale &&
               multiplier == other.multiplier && startX == other.startX && startY == other.startY;
    }

    // The computed points in fine plot units (none before the first build).
    FinePlot finePlot() const {
        if (!fullPoints) {
            return {};
        }
        return FinePlot(*fullPoints, (fullScale * multiplier / 100.0) / 1.0, startX * kFinePlotScale,
                        startY * kFinePlotScale);
    }
};

} // namespace SessionEntryDetail

// What a build reads of its entry, taken under the lock when the build starts, so that
// no calculation reads a field that a later change writes.
struct SessionEntry::BuildInputs : SessionEntryDetail::Placement {
    std::vector<int32_t> beaconIndexes;
    double rolloutFeet = SessionEntryDetail::kDefaultRolloutFeet;
    std::shared_ptr<const DisplayCaches> previous;
};

// The results of one completed build; replaced whole, never changed. The time points
// (every computed point at the build's zoom) are placed from the computed points when a
// lookup asks for one, exactly as a stored copy would have them.
struct SessionEntry::DisplayCaches : SessionEntryDetail::Placement {
    std::shared_ptr<const IndexArray> runStarts = std::make_shared<const IndexArray>();
    PointArrayPtr points = std::make_shared<const PointArray>();
    PointArrayPtr beacons = std::make_shared<const PointArray>();
    SampleArrayPtr samples = std::make_shared<const SampleArray>();
    std::optional<DataPoint> sixtyFootPoint;

    DataPoint timePoint(size_t index) const {
        return PlaceTimePoint(finePlot()[index], SessionEntryDetail::kFinePlotScale, zoom);
    }
};

// Begin on construction, End on request; a change that throws before End gives the
// claim back, so the entry never stays claimed with no build to finish it.
class SessionEntry::CacheChange {
public:
    explicit CacheChange(SessionEntry& entry) : mEntry(entry) { mEntry.UpdateCacheProcessBegin(); }
    CacheChange(const CacheChange&) = delete;
    CacheChange& operator=(const CacheChange&) = delete;
    ~CacheChange() {
        if (!mEnded) {
            mEntry.mHandshake.Release();
        }
    }
    void End() {
        mEntry.UpdateCacheProcessEnd();
        mEnded = true;
    }

private:
    SessionEntry& mEntry;
    bool mEnded = false;
};
