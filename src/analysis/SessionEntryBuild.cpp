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

// The worker: drawing points beside beacon points and the 60-foot point, then everything
// installed at once; all of them read the computed points through the fine plot's placement.
// A cancelled or failed build installs nothing. The chart samples are the computed points'
// values, so a change of the plot alone leaves them as they are; the drawing points are
// written to the memory of an earlier build's.
void SessionEntry::UpdateCache(const BuildInputs& inputs, std::stop_token stop) {
    auto caches = std::make_shared<DisplayCaches>();
    // The results keep where this build put the points, for the lookups to place the time
    // points and for the next build to compare.
    static_cast<SessionEntryDetail::Placement&>(*caches) = inputs;
    const FinePlot allPoints = caches->finePlot();
    // The pixel runs do not depend on the zoom: a zoom alone keeps them.
    caches->runStarts =
        inputs.previous->sameFinePlot(inputs)
            ? inputs.previous->runStarts
            : std::make_shared<const IndexArray>(PixelRunStarts(allPoints, kFinePlotScale, stop));
    if (stop.stop_requested()) {
        return;
    }

    std::optional<PointArray> drawingPoints;
    std::optional<PointArray> beaconPoints;
    std::optional<std::optional<DataPoint>> sixtyFootPoint;
    runSideBySide(
        [&] {
            drawingPoints = CalcDataPoints(kDrawingMargin, kDrawingMargin, allPoints, *caches->runStarts,
                                           kFinePlotScale, inputs.zoom, mDrawingArrays->Take());
        },
        [&] {
            beaconPoints = CalcBeaconPoints(kDrawingMargin, kDrawingMargin, allPoints, kFinePlotScale,
                                            inputs.zoom, inputs.beaconIndexes);
            sixtyFootPoint =
                Calc60FootPoint(allPoints, kFinePlotScale, inputs.zoom, inputs.rolloutFeet, stop);
        });
    if (stop.stop_requested() || !drawingPoints || !beaconPoints || !sixtyFootPoint) {
        if (drawingPoints) {
            mDrawingArrays->GiveBack(std::move(*drawingPoints)); // for the build that replaces this one
        }
        return;
    }

    caches->points = mDrawingArrays->Share(std::move(*drawingPoints));
    caches->beacons = std::make_shared<const PointArray>(std::move(*beaconPoints));
    caches->samples = inputs.fullPoints->Values();
    caches->sixtyFootPoint = *sixtyFootPoint;
    mHandshake.Complete([&] {
        std::lock_guard lock(mCacheCriticalSection);
        mCaches = std::move(caches);
        DropStaleSpeeds();
    });
}
