#pragma once

#include "analysis/ArrayRecycler.h"
#include "analysis/BareDataPoint.h"
#include "analysis/CacheUpdateHandshake.h"
#include "analysis/ComputedPoints.h"
#include "analysis/DataPoint.h"
#include "analysis/LargeArrayAllocator.h"
#include "analysis/SessionSource.h"
#include "core/RealRect.h"
#include "platform/Dictionary.h"
#include "platform/Value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

class AccelData;
class CarGearingInfo;
class InfoPoint;

// One session as a session window shows it: the computed points of its samples, the
// geometry of its plotted track, and display caches (drawing points, beacon points,
// chart samples, time points, 60-foot point) rebuilt on a background worker after every
// change of the plot.
//
// Threads: every operation but the readers of the cached arrays is called from one
// thread (the main thread). Each change cancels a running build, waits for its worker
// to end, makes the change and starts a new build. The lookups wait for a running build
// and read the arrays of one completed build; GetSamplesNoWait, GetMPHEntries and
// GetGearChanges never wait and may be called from any thread. The destructor cancels
// and joins a running build.
class SessionEntry : public SessionSource {
public:
    using PointArray = std::vector<DataPoint, LargeArrayAllocator<DataPoint>>;
    // The chart samples are the computed points' values themselves.
    using SampleArray = ComputedPoints::ValueArray;
    using PointArrayPtr = std::shared_ptr<const PointArray>;
    using SampleArrayPtr = std::shared_ptr<const SampleArray>;
    using SpeedArrayPtr = std::shared_ptr<const std::vector<double>>;
    using IndexArray = std::vector<uint32_t>;
    // A gear change: time and gear. Nothing creates one yet.
    using GearChange = std::pair<double, int32_t>;
    using GearChangeArrayPtr = std::shared_ptr<const std::vector<GearChange>>;

    // For the session window: computed points for the data, not prepared, no build.
    explicit SessionEntry(std::shared_ptr<AccelData> data);
    // Prepared, with the track fitted into a width × height area; the first build starts.
    SessionEntry(std::shared_ptr<AccelData> data, int32_t width, int32_t height, bool useLocationData);
    // The same data source with the geometry of `other`, prepared; the first build starts.
    explicit SessionEntry(const SessionEntry& other);
    SessionEntry& operator=(const SessionEntry&) = delete;
    ~SessionEntry();

    // Builds run only once the entry is prepared; this itself starts nothing.
    void Prepared(bool prepared);
    // Drops the cached items and, when prepared, rebuilds the caches.
    void Recalculate();

    // Track plot geometry.
    RealRect Area();
    void AutoCrop(bool wait);
    bool AutoCropped() const { return mAutocropped; }
    void AutoPosition();
    void Move(double dx, double dy);
    void RawSampleSetStartEnd(int32_t start, int32_t end);
    void Resize(double width, double height);
    int32_t Scale() const { return mScaleMultiplier; }
    void SetScale(int32_t percent);
    double StartAngle() const { return mStartAngle; }
    void SetStartAngle(double radians);
    bool UseLocationData() const { return mUseLocationData; }
    void SetUseLocationData(bool use, int32_t width, int32_t height);
    double Zoom() const { return mZoom; }
    void SetZoom(double percent);

    // Items a caller keeps with the entry; every change of the plot drops them.
    void CacheClear();
    void CachedItemClear(const QString& key);
    Value CachedItemGet(const QString& key) const;
    void CachedItemSave(const QString& key, const Value& value);

    // Point lookups. Points are new copies in drawing units, margin included; empty when
    // there is no such point.
    std::optional<DataPoint> GetTimePoint(double time);
    std::optional<DataPoint> GetNextTimePoint(double time);
    std::optional<DataPoint> GetDistancePoint(double distance);
    std::optional<DataPoint> GetSampleTimePoint(int32_t index);
    std::optional<DataPoint> GetFirstPoint();
    std::optional<DataPoint> GetLastPoint();
    std::optional<DataPoint> Get60FootPoint();
    // The cached arrays themselves (never null); a later build leaves them unchanged.
    PointArrayPtr GetPoints();
    SampleArrayPtr GetSamples();
    SampleArrayPtr GetSamplesNoWait() const;
    // Start and end of the beacon segment holding `time`; empty without drawing points.
    std::vector<DataPoint> FindSegmentBoundaryEntries(double time);
    std::vector<DataPoint> FindNextBeaconEntries(double time, int32_t count);
    std::optional<DataPoint> FindNextBeaconEntry(double time);

    // The car of the session and the speed of every chart sample.
    std::shared_ptr<CarGearingInfo> GetCarEntry() const;
    void SetCarEntry(std::shared_ptr<CarGearingInfo> car);
    SpeedArrayPtr GetMPHEntries() const;
    GearChangeArrayPtr GetGearChanges() const;

    // State of the background build, for diagnostics and tests.
    CacheUpdateHandshake::State CacheState() const { return mHandshake.state(); }
    uint64_t CacheBuildsStarted() const { return mHandshake.buildsStarted(); }

    // The calculations behind the caches. They read nothing of an entry: what the build
    // takes from its entry (zoom, beacon indexes, rollout) is passed in. The long ones
    // stop early, with a partial result, once `stop` is requested.
    //
    // One point per cropped sample: g values referenced to the first cropped sample,
    // speed and distance integrated from longitudinal g, heading and track position
    // (dead-reckoned, or from GPS positions), positions at `scale` per track unit.
    static ComputedPoints CalcFullDataPoints(const AccelData* data, bool useLocationData, double startAngle,
                                             double scale);
    // Where the drawing points come from: the index of the first point of every run of
    // consecutive points on one pixel of the zoom-100 plot, whatever the zoom. Input in plot
    // units × scale.
    static IndexArray PixelRunStarts(const FinePlot& points, double scale, std::stop_token stop = {});
    // Drawing points: the points at `runStarts`, at plot × zoom / 100 plus the margins. The
    // result is written to `into`, whose memory it reuses (its points are dropped).
    static PointArray CalcDataPoints(int32_t left, int32_t top, const FinePlot& points,
                                     const IndexArray& runStarts, double scale, double zoom,
                                     PointArray into = {});
    // A time point: the point at plot × zoom / 100, without margin.
    static DataPoint PlaceTimePoint(const DataPoint& point, double scale, double zoom);
    // The points at the beacon indexes, placed like the time points;
    // indexes outside the points are skipped.
    static PointArray CalcBeaconPoints(int32_t left, int32_t top, const FinePlot& points, double scale,
                                       double zoom, const std::vector<int32_t>& beaconIndexes);
    // The values at 60 feet, with `time` the seconds from the rollout distance to 60 feet
    // and the position in drawing units; empty when the run does not reach 60 feet.
    static std::optional<DataPoint> Calc60FootPoint(const FinePlot& points, double scale, double zoom,
                                                    double rolloutFeet, std::stop_token stop = {});
    // The rollout distance in feet from the "RunoutDistanceInInches" preference: whole
    // inches ("12.00" is 12, "12.5" is 12) over 12; 1 foot when absent.
    static double RolloutFeet(const Value& runoutInches);

    // The extent of computed positions.
    struct PositionBounds {
        double minX, minY, maxX, maxY;
    };

private:
    class CacheChange;
    struct DisplayCaches;
    struct BuildInputs;

    void UpdateCacheProcessBegin();
    void UpdateCacheProcessEnd();
    void UpdateCacheProcessWait();
    void UpdateCache(const BuildInputs& inputs, std::stop_token stop);
    BuildInputs SnapshotBuildInputs() const;
    void DropStaleSpeeds();
    std::shared_ptr<const DisplayCaches> WaitForCaches();
    std::optional<DataPoint> FindTimePoint(double wanted, bool byDistance, int32_t step);

    void RecalcFullDataPoints();
    void FitTo(double width, double height);
    void UpdateRange();
    void UpdateScale(double width, double height);
    void UpdateArea(double minX, double minY, double maxX, double maxY);
    void UpdateAngle();
    void UpdateAreaFromPoints();

    bool mAutocropped = true;
    bool mPrepared = true;
    bool mUseLocationData = false;
    double mFullScale = 1.0;
    int32_t mScaleMultiplier = 100;
    double mZoom = 100.0;
    double mStartAngle = 0.0;
    double mStartX = 0.0;
    double mStartY = 0.0;
    double mSavedRangeX = 0.0;
    double mSavedRangeY = 0.0;
    RealRect mSessionRect;
    DictionaryPtr mCacheDictionary = Dictionary::Create();

    // Guards what the worker reads at its start and the results it installs.
    mutable std::mutex mCacheCriticalSection;
    std::shared_ptr<const ComputedPoints> mCachedFullDataPoints;
    // The box of mCachedFullDataPoints' positions; written with them, read by the changing thread.
    std::optional<PositionBounds> mFullBounds;
    std::shared_ptr<const DisplayCaches> mCaches;
    mutable SpeedArrayPtr mCachedSpeeds;  // filled when first asked for
    mutable SampleArrayPtr mSpeedsSource; // the chart samples mCachedSpeeds was filled from
    GearChangeArrayPtr mCachedGearChanges;
    std::shared_ptr<CarGearingInfo> mCurCarEntry;
    // The drawing points' memory, handed from one build to the next.
    std::shared_ptr<ArrayRecycler<PointArray>> mDrawingArrays = ArrayRecycler<PointArray>::Create();

    // Last member: destroyed first, so that no worker outlives what it reads.
    CacheUpdateHandshake mHandshake;
};
