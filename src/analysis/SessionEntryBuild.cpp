#include "analysis/SessionEntry.h"

#include "analysis/HelperThreads.h"
#include "analysis/SessionEntryInternals.h"

#include "core/InfoPoint.h"
#include "core/PrefsSource.h"
#include "data/AccelData.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

// The background build of a session entry's display caches: each change claims the entry, the build runs on a
// worker from a snapshot of its inputs and installs its results whole.

using namespace SessionEntryDetail;

namespace {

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

// The worker: all points in fine plot units, then drawing points beside beacon points,
// then chart samples beside the 60-foot point, then everything installed at once. A
// cancelled or failed build installs nothing. What depends only on inputs that did not
// change (the all-points array after a zoom, the chart samples after any change of the
// plot alone) is taken over from the last build: the arrays never change once made.
void SessionEntry::UpdateCache(const BuildInputs& inputs, std::stop_token stop) {
    const DisplayCaches& previous = *inputs.previous;
    auto caches = std::make_shared<DisplayCaches>();
    // The results keep where this build put the points, for the next build to compare.
    static_cast<SessionEntryDetail::Placement&>(*caches) = inputs;
    caches->allPoints = previous.sameFinePoints(inputs)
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
