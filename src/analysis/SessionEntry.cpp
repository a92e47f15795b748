/*
 * Holds one session's data and the display caches computed from it, and answers point, beacon, car
 * and speed lookups from those caches. The constructors and Recalculate make their changes inside
 * a CacheChange that ends with End. Lookups go through WaitForCaches, which waits and then takes
 * the current caches under mCacheCriticalSection. Each caller therefore reads one snapshot even if
 * the caches are later replaced. The chosen car, the speeds copied from the chart samples and the
 * gear changes sit beside the caches under the same lock.
 */
#include "analysis/SessionEntry.h"

#include "analysis/SessionEntryInternals.h"

#include "core/InfoPoint.h"
#include "core/PrefsSource.h"
#include "data/AccelData.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <cmath>

using namespace SessionEntryDetail;

// Empty computed points, caches and gear changes are put in place first, so these shared pointers
// hold empty values until something replaces them.
SessionEntry::SessionEntry(std::shared_ptr<AccelData> data)
    : mPrepared(false), mCachedFullDataPoints(std::make_shared<const ComputedPoints>()),
      mCaches(std::make_shared<const DisplayCaches>()),
      mCachedGearChanges(std::make_shared<const std::vector<GearChange>>()) {
    CacheChange change(*this);
    mAccelData = std::move(data);
    RecalcFullDataPoints();
    // No view size is given, so no scale is worked out here; the sized constructor calls
    // UpdateScale at this point instead.
    mFullScale = 0.0;
    change.End();
}

SessionEntry::SessionEntry(std::shared_ptr<AccelData> data, int32_t width, int32_t height,
                           bool useLocationData)
    : mCachedFullDataPoints(std::make_shared<const ComputedPoints>()),
      mCaches(std::make_shared<const DisplayCaches>()),
      mCachedGearChanges(std::make_shared<const std::vector<GearChange>>()) {
    CacheChange change(*this);
    mAccelData = std::move(data);
    mUseLocationData = useLocationData;
    RecalcFullDataPoints();
    UpdateScale(width, height);
    change.End();
}

SessionEntry::SessionEntry(const SessionEntry& other)
    : mCachedFullDataPoints(std::make_shared<const ComputedPoints>()),
      mCaches(std::make_shared<const DisplayCaches>()),
      mCachedGearChanges(std::make_shared<const std::vector<GearChange>>()) {
    CacheChange change(*this);
    mAccelData = other.mAccelData;
    mSessionRect.width = other.mSessionRect.width;
    mSessionRect.height = other.mSessionRect.height;
    mFullScale = other.mFullScale;
    mScaleMultiplier = other.mScaleMultiplier;
    mStartAngle = other.mStartAngle;
    // The other entry's rect offset is folded into the start position, because this entry copies
    // only the rect's width and height.
    mStartX = other.mStartX + other.mSessionRect.left;
    mStartY = other.mStartY + other.mSessionRect.top;
    mZoom = other.mZoom;
    {
        // The computed points never change once made, so both entries share them.
        std::scoped_lock lock(mCacheCriticalSection, other.mCacheCriticalSection);
        // std::scoped_lock holds both entries' locks while the pointer is copied, and takes them
        // without deadlock even if another thread locks the pair in the other order.
        mCachedFullDataPoints = other.mCachedFullDataPoints;
    }
    mFullBounds = other.mFullBounds;
    change.End();
}

SessionEntry::~SessionEntry() {
    mHandshake.Shutdown();
}

void SessionEntry::Prepared(bool prepared) {
    mPrepared = prepared;
}

void SessionEntry::Recalculate() {
    // This change alters nothing and is made only for what its End does.
    CacheChange change(*this);
    change.End();
}

// ---- Cached items

void SessionEntry::CacheClear() {
    mCacheDictionary->Clear();
}

void SessionEntry::CachedItemClear(const QString& key) {
    if (mCacheDictionary->HasKey(key)) {
        mCacheDictionary->Remove(key);
    }
}

Value SessionEntry::CachedItemGet(const QString& key) const {
    return mCacheDictionary->Lookup(key);
}

void SessionEntry::CachedItemSave(const QString& key, const Value& value) {
    mCacheDictionary->SetValue(key, value);
}

// ---- Lookups

std::shared_ptr<const SessionEntry::DisplayCaches> SessionEntry::WaitForCaches() {
    UpdateCacheProcessWait();
    // Only the pointer is copied under the lock; the caller reads the const caches afterwards
    // without it, and this copy keeps them alive.
    std::lock_guard lock(mCacheCriticalSection);
    return mCaches;
}

// The binary search of the time lookups: it stops at the first probe within the
// tolerance, else where the bounds meet, which need not be the nearest point. Gives the
// point `step` after the one found, margin added.
std::optional<DataPoint> SessionEntry::FindTimePoint(double wanted, bool byDistance, int32_t step) {
    const std::shared_ptr<const DisplayCaches> caches = WaitForCaches();
    const FinePlot points = caches->finePlot(); // the time points' times and distances
    const int64_t last = static_cast<int64_t>(points.size()) - 1;
    int64_t lo = 0;
    int64_t hi = last;
    int64_t mid = (lo + hi) / 2;
    // For times the tolerance is half a sample interval: at 10 samples a second, a probe within
    // 0.05 s of the wanted time is taken at once.
    const double tolerance = byDistance ? kDistanceTolerance : 0.5 / caches->samplesPerSecond;
    // Take times 0, 0.1, 0.2, 0.3, 0.4 with 0.3 wanted. Mid 2 reads 0.2, which is too low, so lo
    // becomes 3. Mid 3 then reads 0.3, within tolerance, and the loop stops.
    while (lo < hi) {
        const double value = byDistance ? points.values(mid).distance : points.values(mid).time;
        if (std::abs(value - wanted) < tolerance) {
            break;
        }
        if (wanted < value) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
        mid = (lo + hi) / 2;
    }
    // With no points, last is -1 and the loop never runs, so found 0 exceeds last and no point
    // comes back. Asking for 0.4 with step 1 in the example above gives found 5 > 4, also no
    // point.
    const int64_t found = mid + step;
    if (found > last) {
        return std::nullopt;
    }
    return copyShifted(caches->timePoint(found), kDrawingMargin);
}

std::optional<DataPoint> SessionEntry::GetTimePoint(double time) {
    return FindTimePoint(time, false, 0);
}

std::optional<DataPoint> SessionEntry::GetNextTimePoint(double time) {
    return FindTimePoint(time, false, 1);
}

std::optional<DataPoint> SessionEntry::GetDistancePoint(double distance) {
    return FindTimePoint(distance, true, 0);
}

std::optional<DataPoint> SessionEntry::GetSampleTimePoint(int32_t index) {
    const std::shared_ptr<const DisplayCaches> caches = WaitForCaches();
    // Negative and past-the-end indexes give no point instead of reading outside the fine plot.
    if (index < 0 || static_cast<size_t>(index) >= caches->finePlot().size()) {
        return std::nullopt;
    }
    return copyShifted(caches->timePoint(index), kDrawingMargin);
}

namespace {
// Copies with a shift of 0, unlike the time lookups, which add kDrawingMargin.
std::optional<DataPoint> firstOf(const SessionEntry::PointArray& points) {
    return points.empty() ? std::nullopt : std::optional<DataPoint>(copyShifted(points.front(), 0.0));
}
std::optional<DataPoint> lastOf(const SessionEntry::PointArray& points) {
    return points.empty() ? std::nullopt : std::optional<DataPoint>(copyShifted(points.back(), 0.0));
}
} // namespace

std::optional<DataPoint> SessionEntry::GetFirstPoint() {
    return firstOf(*WaitForCaches()->points);
}

std::optional<DataPoint> SessionEntry::GetLastPoint() {
    return lastOf(*WaitForCaches()->points);
}

std::optional<DataPoint> SessionEntry::Get60FootPoint() {
    const std::shared_ptr<const DisplayCaches> caches = WaitForCaches();
    // An unset 60-foot point gives no value rather than a blank point.
    if (!caches->sixtyFootPoint) {
        return std::nullopt;
    }
    return copyShifted(*caches->sixtyFootPoint, 0.0);
}

SessionEntry::PointArrayPtr SessionEntry::GetPoints() {
    return WaitForCaches()->points;
}

SessionEntry::SampleArrayPtr SessionEntry::GetSamples() {
    return WaitForCaches()->samples;
}

SessionEntry::SampleArrayPtr SessionEntry::GetSamplesNoWait() const {
    // Does not wait: while a build runs, this gives the samples of whatever caches are held at
    // that moment.
    std::lock_guard lock(mCacheCriticalSection);
    return mCaches->samples;
}

// A time before the first beacon lies in (first drawing point, first beacon); a time at
// a beacon starts its segment; past the last beacon the run's last segment ends at the
// last drawing point, and with fewer than two beacons that segment is the whole run.
std::vector<DataPoint> SessionEntry::FindSegmentBoundaryEntries(double time) {
    // Take beacons at 10, 20 and 30 s. Time 5 gives the first point and the 10 s beacon. Times 10
    // and 15 give the 10 s and 20 s beacons. Time 35 gives the 20 s beacon and the last point.
    const std::shared_ptr<const DisplayCaches> caches = WaitForCaches();
    const PointArray& beacons = *caches->beacons;
    const std::optional<DataPoint> first = firstOf(*caches->points);
    const std::optional<DataPoint> last = lastOf(*caches->points);
    // Without drawing points no segment can be named, so the answer is empty.
    if (!first) {
        return {};
    }
    for (size_t i = 0; i < beacons.size(); ++i) {
        if (time < beacons[i].time) {
            return {i > 0 ? copyShifted(beacons[i - 1], 0.0) : *first, copyShifted(beacons[i], 0.0)};
        }
    }
    if (beacons.size() >= 2) {
        return {copyShifted(beacons[beacons.size() - 2], 0.0), *last};
    }
    return {*first, *last};
}

// Starts at the first beacon later than `time`, takes each following beacon, then repeats the last
// drawing point once the beacons run out. With beacons 10, 20, 30, time 15 and count 4, the result
// is 20, 30, last, last.
std::vector<DataPoint> SessionEntry::FindNextBeaconEntries(double time, int32_t count) {
    const std::shared_ptr<const DisplayCaches> caches = WaitForCaches();
    const PointArray& beacons = *caches->beacons;
    const std::optional<DataPoint> last = lastOf(*caches->points);
    std::vector<DataPoint> result;
    int64_t k = -1;
    for (size_t i = 0; i < beacons.size(); ++i) {
        if (time < beacons[i].time) {
            k = static_cast<int64_t>(i);
            result.push_back(copyShifted(beacons[i], 0.0));
            break;
        }
    }
    while (static_cast<int64_t>(result.size()) < count) {
        ++k;
        if (k < static_cast<int64_t>(beacons.size())) {
            result.push_back(copyShifted(beacons[k], 0.0));
        } else if (last) {
            result.push_back(*last);
        } else {
            // Reached only when there is no drawing point either, so fewer than `count` entries
            // can come back.
            break;
        }
    }
    return result;
}

std::optional<DataPoint> SessionEntry::FindNextBeaconEntry(double time) {
    const std::vector<DataPoint> entries = FindNextBeaconEntries(time, 1);
    return entries.empty() ? std::nullopt : std::optional<DataPoint>(entries.front());
}

// ---- Car and speeds

std::shared_ptr<CarGearingInfo> SessionEntry::GetCarEntry() const {
    std::lock_guard lock(mCacheCriticalSection);
    return mCurCarEntry;
}

void SessionEntry::SetCarEntry(std::shared_ptr<CarGearingInfo> car) {
    std::lock_guard lock(mCacheCriticalSection);
    mCurCarEntry = std::move(car);
    // Runs under the same lock, so no reader sees the new car with the old gear changes.
    DropStaleSpeeds();
}

// Under the lock. The speeds are copied from the chart samples when asked for, so an entry
// whose speeds nobody reads keeps no second copy of them.
void SessionEntry::DropStaleSpeeds() {
    // Gear changes are always replaced by an empty list. Speeds are kept only while they were
    // copied from the samples still current, since speeds from older samples no longer match.
    mCachedGearChanges = std::make_shared<const std::vector<GearChange>>();
    if (mSpeedsSource != mCaches->samples) {
        mSpeedsSource.reset();
        mCachedSpeeds.reset();
    }
}

// The speed of every chart sample, whatever the car.
SessionEntry::SpeedArrayPtr SessionEntry::GetMPHEntries() const {
    std::lock_guard lock(mCacheCriticalSection);
    // Built on the first request after being dropped. mSpeedsSource records which sample array the
    // speeds came from, so that DropStaleSpeeds can tell whether they still match.
    if (!mCachedSpeeds) {
        mSpeedsSource = mCaches->samples;
        auto speeds = std::make_shared<std::vector<double>>();
        speeds->reserve(mSpeedsSource->size());
        for (const BareDataPoint& sample : *mSpeedsSource) {
            speeds->push_back(sample.mph);
        }
        mCachedSpeeds = std::move(speeds);
    }
    return mCachedSpeeds;
}

SessionEntry::GearChangeArrayPtr SessionEntry::GetGearChanges() const {
    std::lock_guard lock(mCacheCriticalSection);
    // Returns whatever list is held; SetCarEntry and DropStaleSpeeds reset it to an empty one.
    return mCachedGearChanges;
}
