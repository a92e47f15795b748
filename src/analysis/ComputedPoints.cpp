/*
 * Assembles whole DataPoints on request from the shared value array and the parallel track array;
 * FinePlot does the same but with its scaled and shifted position.
 */
#include "analysis/ComputedPoints.h"

void ComputedPoints::reserve(size_t count) {
    mValues->reserve(count);
    mTrack.reserve(count);
}

// Both arrays grow together, so one index names the same point in each.
void ComputedPoints::push_back(const BareDataPoint& values, double angle, int32_t x, int32_t y) {
    mValues->push_back(values);
    mTrack.push_back({angle, x, y});
}

DataPoint ComputedPoints::operator[](size_t index) const {
    const Track& where = mTrack[index];
    return DataPoint(values(index), where.angle, static_cast<double>(where.x), static_cast<double>(where.y));
}

DataPoint FinePlot::operator[](size_t index) const {
    const ComputedPoints::Track& where = mPoints->track(index);
    return DataPoint(values(index), where.angle, X(index), Y(index));
}
