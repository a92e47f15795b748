#include "analysis/SessionEntry.h"

#include "analysis/HelperThreads.h"
#include "analysis/SessionEntryShared.h"

#include "core/InfoPoint.h"
#include "core/PrefsSource.h"
#include "data/AccelData.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {
using SessionEntryShared::kDefaultRolloutFeet;
using SessionEntryShared::kDrawingMargin;
using SessionEntryShared::stopRequested;

constexpr double kFitMargin = 40.0;           // free drawing units on each axis after a fit
constexpr double kComputedScale = 100.0;      // computed positions per track unit
constexpr double kFinePlotScale = 100.0;      // fine plot units per plot unit
constexpr double kZoomThreshold = 0.25;       // smaller zoom changes are ignored
constexpr double kStartAngleThreshold = 1e-8; // radians; smaller turns are ignored
constexpr double kDistanceTolerance = 0.25;   // feet
using Box = SessionEntry::PositionBounds;

// The bounding box of the points' positions; none for no points.
std::optional<Box> boundsOf(const SessionEntry::PointArray& points) {
    if (points.empty()) {
        return std::nullopt;
    }
    Box box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const DataPoint& point : points) {
        box.minX = std::min(box.minX, point.X);
        box.maxX = std::max(box.maxX, point.X);
        box.minY = std::min(box.minY, point.Y);
        box.maxY = std::max(box.maxY, point.Y);
    }
    return box;
}

// The box of the positions multiplied by factor, exactly as the bounds of a scaled copy
// of the points would be: rounding keeps the order of products with one factor, and a
// negative factor swaps the ends.
std::optional<Box> scaledBox(const std::optional<Box>& bounds, double factor) {
    if (!bounds) {
        return std::nullopt;
    }
    const Box& b = *bounds;
    if (factor < 0.0) {
        return Box{factor * b.maxX, factor * b.maxY, factor * b.minX, factor * b.minY};
    }
    return Box{factor * b.minX, factor * b.minY, factor * b.maxX, factor * b.maxY};
}

// Plot units per track unit that fit `extent` into `room`; none when the track has no
// usable extent on that axis (it then does not limit the fit).
std::optional<double> axisFitScale(double room, double extent) {
    if (!(extent > 0.0) || !std::isfinite(extent)) {
        return std::nullopt;
    }
    const double scale = room / extent;
    return std::isfinite(scale) ? std::optional<double>(scale) : std::nullopt;
}

DataPoint copyShifted(const DataPoint& point, double offset) {
    return DataPoint(point, 1.0, offset, offset);
}

// Runs `helper` on a helper thread while the calling worker runs `own`, and returns
// when both have finished. A calculation that throws leaves its result empty.
template <class Helper, class Own> void runSideBySide(Helper helper, Own own) {
    // Shared with the job, so that signalling never touches a finished caller's frame.
    struct Completion {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    auto completion = std::make_shared<Completion>();
    HelperThreads::Shared().Run([&helper, completion] {
        try {
            helper();
        } catch (...) {
        }
        std::lock_guard lock(completion->mutex);
        completion->done = true;
        completion->finished.notify_all();
    });
    try {
        own();
    } catch (...) {
    }
    std::unique_lock lock(completion->mutex);
    completion->finished.wait(lock, [&] { return completion->done; });
}
} // namespace

// What a build reads of its entry, taken under the lock when the build starts, so that
// no calculation reads a field that a later change writes.
struct SessionEntry::BuildInputs {
    PointArrayPtr fullPoints;
    double fullScale = 0.0;
    int32_t multiplier = 100;
    double startX = 0.0;
    double startY = 0.0;
    double zoom = 100.0;
    std::vector<int32_t> beaconIndexes;
    double rolloutFeet = kDefaultRolloutFeet;
    double samplesPerSecond = 1.0;
    std::shared_ptr<const DisplayCaches> previous;
};

// The results of one completed build; replaced whole, never changed. The time points
// (every computed point at the build's zoom) are placed from the all-points array when
// a lookup asks for one, exactly as a stored copy would have them.
struct SessionEntry::DisplayCaches {
    // What the build started from, so that the next build can reuse what does not
    // depend on what changed.
    PointArrayPtr fullPoints;
    double fullScale = 0.0;
    int32_t multiplier = 100;
    double startX = 0.0;
    double startY = 0.0;
    double zoom = 100.0;
    double samplesPerSecond = 1.0;

    PointArrayPtr allPoints = std::make_shared<const PointArray>(); // fine plot units
    PointArrayPtr points = std::make_shared<const PointArray>();
    PointArrayPtr beacons = std::make_shared<const PointArray>();
    SampleArrayPtr samples = std::make_shared<const SampleArray>();
    std::optional<DataPoint> sixtyFootPoint;

    bool samePlacement(const BuildInputs& inputs) const;
    DataPoint timePoint(size_t index) const {
        return PlaceTimePoint((*allPoints)[index], kFinePlotScale, zoom);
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

SessionEntry::SessionEntry(std::shared_ptr<AccelData> data)
    : mPrepared(false), mCachedFullDataPoints(std::make_shared<const PointArray>()),
      mCaches(std::make_shared<const DisplayCaches>()),
      mCachedSpeeds(std::make_shared<const std::vector<double>>()),
      mCachedGearChanges(std::make_shared<const std::vector<GearChange>>()) {
    CacheChange change(*this);
    mAccelData = std::move(data);
    RecalcFullDataPoints();
    mFullScale = 0.0;
    change.End();
}

SessionEntry::SessionEntry(std::shared_ptr<AccelData> data, int32_t width, int32_t height,
                           bool useLocationData)
    : mCachedFullDataPoints(std::make_shared<const PointArray>()),
      mCaches(std::make_shared<const DisplayCaches>()),
      mCachedSpeeds(std::make_shared<const std::vector<double>>()),
      mCachedGearChanges(std::make_shared<const std::vector<GearChange>>()) {
    CacheChange change(*this);
    mAccelData = std::move(data);
    mUseLocationData = useLocationData;
    RecalcFullDataPoints();
    UpdateScale(width, height);
    change.End();
}

SessionEntry::SessionEntry(const SessionEntry& other)
    : mCachedFullDataPoints(std::make_shared<const PointArray>()),
      mCaches(std::make_shared<const DisplayCaches>()),
      mCachedSpeeds(std::make_shared<const std::vector<double>>()),
      mCachedGearChanges(std::make_shared<const std::vector<GearChange>>()) {
    CacheChange change(*this);
    mAccelData = other.mAccelData;
    mSessionRect.width = other.mSessionRect.width;
    mSessionRect.height = other.mSessionRect.height;
    mFullScale = other.mFullScale;
    mScaleMultiplier = other.mScaleMultiplier;
    mStartAngle = other.mStartAngle;
    mStartX = other.mStartX + other.mSessionRect.left;
    mStartY = other.mStartY + other.mSessionRect.top;
    mZoom = other.mZoom;
    {
        // The computed points never change once made, so both entries share them.
        std::scoped_lock lock(mCacheCriticalSection, other.mCacheCriticalSection);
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
    CacheChange change(*this);
    change.End();
}

// ---- The handshake

void SessionEntry::UpdateCacheProcessBegin() {
    // Also when not prepared: a build left over from before must not see the change.
    mHandshake.Begin();
}

void SessionEntry::UpdateCacheProcessEnd() {
    mCacheDictionary->Clear();
    if (!mPrepared) {
        mHandshake.Release();
        return;
    }
    auto inputs = std::make_shared<const BuildInputs>(SnapshotBuildInputs());
    mHandshake.End([this, inputs](std::stop_token stop) { UpdateCache(*inputs, stop); });
}

void SessionEntry::UpdateCacheProcessWait() {
    mHandshake.Wait();
}

SessionEntry::BuildInputs SessionEntry::SnapshotBuildInputs() const {
    BuildInputs inputs;
    inputs.fullScale = mFullScale;
    inputs.multiplier = mScaleMultiplier;
    inputs.startX = mStartX;
    inputs.startY = mStartY;
    inputs.zoom = mZoom;
    if (mAccelData) {
        inputs.beaconIndexes = mAccelData->GetBeaconIndexes();
        inputs.samplesPerSecond = mAccelData->SamplesPerSecond();
    }
    const DictionaryPtr application = PrefsSource::instance().GetPrefsFor(QStringLiteral("Application"));
    inputs.rolloutFeet = RolloutFeet(application->Lookup(QStringLiteral("RunoutDistanceInInches")));
    std::lock_guard lock(mCacheCriticalSection);
    inputs.fullPoints = mCachedFullDataPoints;
    inputs.previous = mCaches;
    return inputs;
}

// The computed points in fine plot units: the scaled copy and the shifted copy of the
// geometry in one pass, with the same arithmetic.
SessionEntry::PointArray SessionEntry::FinePlotPoints(const BuildInputs& inputs, std::stop_token stop) {
    const double factor = (inputs.fullScale * inputs.multiplier / 100.0) / 1.0;
    const double dx = inputs.startX * kFinePlotScale;
    const double dy = inputs.startY * kFinePlotScale;
    PointArray result;
    result.reserve(inputs.fullPoints->size());
    for (const DataPoint& point : *inputs.fullPoints) {
        if (stopRequested(stop, result.size())) {
            break;
        }
        DataPoint& copy = result.emplace_back(point, 1.0, 0.0, 0.0);
        copy.X = factor * copy.X + dx;
        copy.Y = factor * copy.Y + dy;
    }
    return result;
}

bool SessionEntry::DisplayCaches::samePlacement(const BuildInputs& inputs) const {
    return fullPoints == inputs.fullPoints && fullScale == inputs.fullScale &&
           multiplier == inputs.multiplier && startX == inputs.startX && startY == inputs.startY;
}

// The worker: all points in fine plot units, then drawing points beside beacon points,
// then chart samples beside the 60-foot point, then everything installed at once. A
// cancelled or failed build installs nothing. What depends only on inputs that did not
// change (the all-points array after a zoom, the chart samples after any change of the
// plot alone) is taken over from the last build: the arrays never change once made.
void SessionEntry::UpdateCache(const BuildInputs& inputs, std::stop_token stop) {
    const DisplayCaches& previous = *inputs.previous;
    auto caches = std::make_shared<DisplayCaches>();
    caches->fullPoints = inputs.fullPoints;
    caches->fullScale = inputs.fullScale;
    caches->multiplier = inputs.multiplier;
    caches->startX = inputs.startX;
    caches->startY = inputs.startY;
    caches->zoom = inputs.zoom;
    caches->samplesPerSecond = inputs.samplesPerSecond;
    caches->allPoints = previous.samePlacement(inputs)
                            ? previous.allPoints
                            : std::make_shared<const PointArray>(FinePlotPoints(inputs, stop));
    const PointArray& allPoints = *caches->allPoints;
    if (stop.stop_requested()) {
        return;
    }

    std::optional<PointArray> drawingPoints;
    std::optional<PointArray> beaconPoints;
    runSideBySide(
        [&] {
            drawingPoints =
                CalcDataPoints(kDrawingMargin, kDrawingMargin, allPoints, kFinePlotScale, inputs.zoom, stop);
        },
        [&] {
            beaconPoints = CalcBeaconPoints(kDrawingMargin, kDrawingMargin, allPoints, kFinePlotScale,
                                            inputs.zoom, inputs.beaconIndexes);
        });
    if (stop.stop_requested() || !drawingPoints || !beaconPoints) {
        return;
    }

    SampleArrayPtr samples;
    std::optional<std::optional<DataPoint>> sixtyFootPoint;
    runSideBySide(
        [&] {
            samples = previous.fullPoints == inputs.fullPoints
                          ? previous.samples
                          : std::make_shared<const SampleArray>(CalcSamples(allPoints, stop));
        },
        [&] {
            sixtyFootPoint =
                Calc60FootPoint(allPoints, kFinePlotScale, inputs.zoom, inputs.rolloutFeet, stop);
        });
    if (stop.stop_requested() || !samples || !sixtyFootPoint) {
        return;
    }

    caches->points = std::make_shared<const PointArray>(std::move(*drawingPoints));
    caches->beacons = std::make_shared<const PointArray>(std::move(*beaconPoints));
    caches->samples = std::move(samples);
    caches->sixtyFootPoint = *sixtyFootPoint;
    mHandshake.Complete([&] {
        std::lock_guard lock(mCacheCriticalSection);
        mCaches = std::move(caches);
        RefillSpeeds();
    });
}

// ---- Track plot geometry

void SessionEntry::RecalcFullDataPoints() {
    auto points = std::make_shared<const PointArray>(
        CalcFullDataPoints(mAccelData.get(), mUseLocationData, mStartAngle, kComputedScale));
    // Measured once per data change: every fit and scale change reads the box.
    mFullBounds = boundsOf(*points);
    std::lock_guard lock(mCacheCriticalSection);
    mCachedFullDataPoints = std::move(points);
}

// Only the thread that changes the entry writes the computed points, so it reads them
// without the lock.
void SessionEntry::UpdateRange() {
    const std::optional<Box> box = scaledBox(mFullBounds, (1.0 * 100 / 100.0) / kComputedScale);
    mSavedRangeX = box ? box->maxX - box->minX : 0.0;
    mSavedRangeY = box ? box->maxY - box->minY : 0.0;
}

void SessionEntry::UpdateScale(double width, double height) {
    UpdateRange();
    const std::optional<double> sx = axisFitScale(width - kFitMargin, mSavedRangeX);
    const std::optional<double> sy = axisFitScale(height - kFitMargin, mSavedRangeY);
    if (sx && sy) {
        mFullScale = *sy < *sx ? *sy : *sx;
    } else if (sx || sy) {
        mFullScale = sx ? *sx : *sy;
    } else {
        // A track without extent (a car that never moved, one sample) sits on one point.
        mFullScale = 1.0;
    }
    UpdateAreaFromPoints();
}

void SessionEntry::UpdateAreaFromPoints() {
    const double factor = (mFullScale * mScaleMultiplier / 100.0) / kComputedScale;
    if (const std::optional<Box> box = scaledBox(mFullBounds, factor)) {
        UpdateArea(box->minX, box->minY, box->maxX, box->maxY);
    }
}

void SessionEntry::UpdateArea(double minX, double minY, double maxX, double maxY) {
    const double m = mScaleMultiplier;
    mSessionRect.left = minX * m / 100.0;
    mSessionRect.top = minY * m / 100.0;
    mSessionRect.setRight(maxX * m / 100.0);
    mSessionRect.setBottom(maxY * m / 100.0);
}

void SessionEntry::UpdateAngle() {
    UpdateAreaFromPoints();
}

// The fit for zoom 100 (the zoom plays no part in it), with the area moved to the origin.
void SessionEntry::FitTo(double width, double height) {
    mStartX = 0.0;
    mStartY = 0.0;
    UpdateScale(width, height);
    mStartX = -mSessionRect.left;
    mStartY = -mSessionRect.top;
    mSessionRect.left = 0.0;
    mSessionRect.top = 0.0;
}

AccelData& SessionEntry::data() const {
    if (!mAccelData) {
        throw NilObjectException(QStringLiteral("The session entry has no session data"));
    }
    return *mAccelData;
}

RealRect SessionEntry::Area() {
    UpdateCacheProcessWait();
    const double z = mZoom;
    RealRect area;
    area.top = mSessionRect.top * z / 100.0;
    area.left = mSessionRect.left * z / 100.0;
    area.width = mSessionRect.width * z / 100.0 + kDrawingMargin + kDrawingMargin;
    area.height = mSessionRect.height * z / 100.0 + kDrawingMargin + kDrawingMargin;
    return area;
}

void SessionEntry::AutoCrop(bool wait) {
    CacheChange change(*this);
    mAutocropped = true;
    data().AutoCrop();
    RecalcFullDataPoints();
    UpdateAngle();
    change.End();
    if (wait) {
        UpdateCacheProcessWait();
    }
}

void SessionEntry::AutoPosition() {
    CacheChange change(*this);
    mStartX -= mSessionRect.left;
    mStartY -= mSessionRect.top;
    mSessionRect.left = 0.0;
    mSessionRect.top = 0.0;
    change.End();
}

void SessionEntry::Move(double dx, double dy) {
    CacheChange change(*this);
    mStartX += dx;
    mStartY += dy;
    mSessionRect.left += dx;
    mSessionRect.top += dy;
    change.End();
}

// A saved range can outlive its file (a shorter file at the same path), so the range is
// kept within the samples and the end never before the start.
void SessionEntry::RawSampleSetStartEnd(int32_t start, int32_t end) {
    CacheChange change(*this);
    mAutocropped = false;
    AccelData& session = data();
    const int32_t last = std::max(session.RawSampleCount() - 1, 0);
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    session.RawSampleSetStart(start);
    session.RawSampleSetEnd(end);
    session.UpdateMaximums();
    session.UpdateBeacons();
    RecalcFullDataPoints();
    UpdateAngle();
    change.End();
}

void SessionEntry::Resize(double width, double height) {
    CacheChange change(*this);
    FitTo(width, height);
    change.End();
}

void SessionEntry::SetScale(int32_t percent) {
    // A multiplier of 0 or below would collapse the plot and divide by zero next time.
    if (percent == mScaleMultiplier || percent <= 0) {
        return;
    }
    CacheChange change(*this);
    for (double* value : {&mSessionRect.left, &mSessionRect.top, &mSessionRect.width, &mSessionRect.height,
                          &mStartX, &mStartY}) {
        *value = *value * percent / mScaleMultiplier;
    }
    mScaleMultiplier = percent;
    change.End();
}

void SessionEntry::SetStartAngle(double radians) {
    if (!(std::abs(radians - mStartAngle) > kStartAngleThreshold)) {
        return;
    }
    CacheChange change(*this);
    mStartAngle = radians;
    RecalcFullDataPoints();
    UpdateAngle();
    change.End();
}

void SessionEntry::SetUseLocationData(bool use, int32_t width, int32_t height) {
    if (!data().HasTruePosition() || use == mUseLocationData) {
        return;
    }
    CacheChange change(*this);
    mUseLocationData = use;
    RecalcFullDataPoints();
    FitTo(width, height);
    change.End();
}

void SessionEntry::SetZoom(double percent) {
    if (!(std::abs(percent - mZoom) > kZoomThreshold)) {
        return;
    }
    CacheChange change(*this);
    mZoom = percent;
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
    std::lock_guard lock(mCacheCriticalSection);
    return mCaches;
}

// The binary search of the time lookups: it stops at the first probe within the
// tolerance, else where the bounds meet, which need not be the nearest point. Gives the
// point `step` after the one found, margin added.
std::optional<DataPoint> SessionEntry::FindTimePoint(double wanted, bool byDistance, int32_t step) {
    const std::shared_ptr<const DisplayCaches> caches = WaitForCaches();
    const PointArray& points = *caches->allPoints; // the time points' times and distances
    const int64_t last = static_cast<int64_t>(points.size()) - 1;
    int64_t lo = 0;
    int64_t hi = last;
    int64_t mid = (lo + hi) / 2;
    const double tolerance = byDistance ? kDistanceTolerance : 0.5 / caches->samplesPerSecond;
    while (lo < hi) {
        const double value = byDistance ? points[mid].distance : points[mid].time;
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
    if (index < 0 || static_cast<size_t>(index) >= caches->allPoints->size()) {
        return std::nullopt;
    }
    return copyShifted(caches->timePoint(index), kDrawingMargin);
}

namespace {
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
    std::lock_guard lock(mCacheCriticalSection);
    return mCaches->samples;
}

// A time before the first beacon lies in (first drawing point, first beacon); a time at
// a beacon starts its segment; past the last beacon the run's last segment ends at the
// last drawing point, and with fewer than two beacons that segment is the whole run.
std::vector<DataPoint> SessionEntry::FindSegmentBoundaryEntries(double time) {
    const std::shared_ptr<const DisplayCaches> caches = WaitForCaches();
    const PointArray& beacons = *caches->beacons;
    const std::optional<DataPoint> first = firstOf(*caches->points);
    const std::optional<DataPoint> last = lastOf(*caches->points);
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
    RefillSpeeds();
}

// The speed of every chart sample, whatever the car; under the lock.
void SessionEntry::RefillSpeeds() {
    mCachedGearChanges = std::make_shared<const std::vector<GearChange>>();
    if (mSpeedsSource == mCaches->samples) {
        return;
    }
    mSpeedsSource = mCaches->samples;
    auto speeds = std::make_shared<std::vector<double>>();
    speeds->reserve(mCaches->samples->size());
    for (const BareDataPoint& sample : *mCaches->samples) {
        speeds->push_back(sample.mph);
    }
    mCachedSpeeds = std::move(speeds);
}

SessionEntry::SpeedArrayPtr SessionEntry::GetMPHEntries() const {
    std::lock_guard lock(mCacheCriticalSection);
    return mCachedSpeeds;
}

SessionEntry::GearChangeArrayPtr SessionEntry::GetGearChanges() const {
    std::lock_guard lock(mCacheCriticalSection);
    return mCachedGearChanges;
}

// ---- Readouts of the session data source

int32_t SessionEntry::GetMaxRPM() const {
    return data().GetMaxRPM();
}
SessionEntry::InfoPointPtr SessionEntry::GetMaxSpeed() const {
    return data().GetMaxSpeed();
}
bool SessionEntry::HasLocationData() const {
    return data().HasTruePosition();
}
bool SessionEntry::HasRPMData() const {
    return data().HasRPMData();
}
SessionEntry::InfoPointPtr SessionEntry::MaxAccel() const {
    return data().MaxAccel();
}
SessionEntry::InfoPointPtr SessionEntry::MaxBraking() const {
    return data().MaxBraking();
}
SessionEntry::InfoPointPtr SessionEntry::MaxLeft() const {
    return data().MaxLeft();
}
SessionEntry::InfoPointPtr SessionEntry::MaxRight() const {
    return data().MaxRight();
}
SessionEntry::InfoPointPtr SessionEntry::MaxRPM() const {
    return data().MaxRPM();
}
SessionEntry::InfoPointPtr SessionEntry::MaxVertical() const {
    return data().MaxVertical();
}
int32_t SessionEntry::RawSampleCount() const {
    return data().RawSampleCount();
}
int32_t SessionEntry::RawSampleEnd() const {
    return data().RawSampleEnd();
}
int32_t SessionEntry::RawSampleStart() const {
    return data().RawSampleStart();
}
int32_t SessionEntry::SampleCount() const {
    return data().SampleCount();
}
double SessionEntry::SamplesPerSecond() const {
    return data().SamplesPerSecond();
}
QString SessionEntry::Title() const {
    return data().Title();
}
void SessionEntry::SetTitle(const QString& title) {
    data().SetTitle(title);
}
