#include "analysis/SessionEntry.h"

#include "analysis/SessionEntryInternals.h"

#include "core/InfoPoint.h"
#include "core/PrefsSource.h"
#include "data/AccelData.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <cmath>

// The map projection of a session entry: how its computed track is scaled, turned, fitted and zoomed into
// drawing units.

using namespace SessionEntryDetail;

namespace {

using Box = SessionEntry::PositionBounds;

// The bounding box of the points' positions; none for no points.
std::optional<Box> boundsOf(const ComputedPoints& points) {
    if (points.empty()) {
        return std::nullopt;
    }
    int32_t minX = points.track(0).x;
    int32_t minY = points.track(0).y;
    int32_t maxX = minX;
    int32_t maxY = minY;
    for (size_t i = 1; i < points.size(); ++i) {
        const ComputedPoints::Track& where = points.track(i);
        minX = std::min(minX, where.x);
        maxX = std::max(maxX, where.x);
        minY = std::min(minY, where.y);
        maxY = std::max(maxY, where.y);
    }
    return Box{static_cast<double>(minX), static_cast<double>(minY), static_cast<double>(maxX),
               static_cast<double>(maxY)};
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

} // namespace

// ---- Track plot geometry

void SessionEntry::RecalcFullDataPoints() {
    auto points = std::make_shared<const ComputedPoints>(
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
