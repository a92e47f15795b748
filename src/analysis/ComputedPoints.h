#pragma once

#include "analysis/BareDataPoint.h"
#include "analysis/DataPoint.h"
#include "analysis/LargeArrayAllocator.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The computed points of a session, one per cropped sample, kept as the views read them: the values of
// every point in one array, which the charts read as their samples without a copy, and beside it where
// each point lies on the track. A whole point (a DataPoint) is put together when asked for; its whole
// degrees follow from its heading, so they are not kept.
class ComputedPoints {
public:
    using ValueArray = std::vector<BareDataPoint, LargeArrayAllocator<BareDataPoint>>;
    // Heading in radians and position in computed units. The computation rounds every position to a
    // whole 32-bit number, so the integers hold it exactly in half the room of two doubles.
    struct Track {
        double angle = 0.0;
        int32_t x = 0;
        int32_t y = 0;
    };
    using TrackArray = std::vector<Track, LargeArrayAllocator<Track>>;

    ComputedPoints() : mValues(std::make_shared<ValueArray>()) {}

    void reserve(size_t count);
    // Appends a point. Call only before the values are shared: the charts read them as they are.
    void push_back(const BareDataPoint& values, double angle, int32_t x, int32_t y);

    size_t size() const { return mTrack.size(); }
    bool empty() const { return mTrack.empty(); }
    const BareDataPoint& values(size_t index) const { return (*mValues)[index]; }
    const Track& track(size_t index) const { return mTrack[index]; }
    // The whole point at `index`, exactly as a stored DataPoint would be.
    DataPoint operator[](size_t index) const;
    DataPoint back() const { return (*this)[size() - 1]; }
    // The values of every point, shared with whoever reads them (the chart samples).
    std::shared_ptr<const ValueArray> Values() const { return mValues; }

private:
    std::shared_ptr<ValueArray> mValues;
    TrackArray mTrack;
};

// The computed points as the fine plot places them: each position multiplied by `factor` and shifted by
// (dx, dy), worked out when read rather than kept in a second, scaled copy of every point. A default one
// holds no points; one made from the points alone places them where they are.
class FinePlot {
public:
    FinePlot() = default;
    // Keeps a reference: `points` must outlive the plot.
    FinePlot(const ComputedPoints& points, double factor = 1.0, double dx = 0.0, double dy = 0.0)
        : mPoints(&points), mFactor(factor), mDx(dx), mDy(dy) {}

    size_t size() const { return mPoints ? mPoints->size() : 0; }
    bool empty() const { return size() == 0; }
    double X(size_t index) const { return mFactor * static_cast<double>(mPoints->track(index).x) + mDx; }
    double Y(size_t index) const { return mFactor * static_cast<double>(mPoints->track(index).y) + mDy; }
    const BareDataPoint& values(size_t index) const { return mPoints->values(index); }
    // The whole point at `index` at its place on the fine plot.
    DataPoint operator[](size_t index) const;

private:
    const ComputedPoints* mPoints = nullptr;
    double mFactor = 1.0;
    double mDx = 0.0;
    double mDy = 0.0;
};
