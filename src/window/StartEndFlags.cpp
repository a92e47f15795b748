/*
 * Converts between chart columns and recording times, and moves the start and end flags as the
 * pointer presses, drags and lets go. MouseDown notes which flag was grabbed and where inside it.
 * MouseDrag turns the pointer into a column, the column into a time with Scale::T, and moves the
 * flag only while the two times stay at least one sample period apart. MouseUp clears the grab.
 */
#include "window/StartEndFlags.h"

#include "core/IntegerMath.h"

int32_t StartEndFlags::Scale::P(double time) const {
    // With no samples, every time maps to hOffset, which also avoids dividing by zero.
    if (entryCount <= 0) {
        return hOffset;
    }
    // With 1000 entries, 10 samples per second, width 500 and zoom 1, the time 20 gives 200
    // samples, times 500 over 1000, so column 100 plus hOffset.
    return IntegerMath::ITrunc(hScale * (time * samplesPerSecond) * chartWidth / entryCount + hOffset);
}

double StartEndFlags::Scale::T(int32_t column) const {
    const double span = hScale * samplesPerSecond * chartWidth;
    // The inverse of P. A zero span (no rate, width or zoom) gives time 0.
    return span > 0.0 ? (column - hOffset) * static_cast<double>(entryCount) / span : 0.0;
}

bool StartEndFlags::MouseDown(int32_t x) {
    if (startFlagLeft <= x && x < startFlagLeft + kFlagWidth) {
        mStartFlagDrag = true;
        mDragXOffset = x - startFlagLeft;
        return true;
    }
    if (endFlagLeft <= x && x < endFlagLeft + kFlagWidth) {
        mEndFlagDrag = true;
        mDragXOffset = x - endFlagLeft;
        return true;
    }
    return false;
}

bool StartEndFlags::MouseDrag(int32_t x, int32_t barWidth, const Scale& scale) {
    const double period = scale.samplesPerSecond > 0.0 ? 1.0 / scale.samplesPerSecond : 0.0;
    if (mStartFlagDrag) {
        // The start flag's left edge never goes left of column 0.
        const int32_t left = x - mDragXOffset < 0 ? 0 : x - mDragXOffset;
        const double time = scale.T(left);
        if (endTime < time + period) {
            return false;
        }
        startTime = time;
        MoveStartFlagTo(left);
        return true;
    }
    if (mEndFlagDrag) {
        // The end flag is placed left of its column, so the column is its right edge. It is kept
        // inside the bar.
        int32_t column = x + kFlagWidth - mDragXOffset;
        if (column >= barWidth) {
            column = barWidth - 1;
        }
        const double time = scale.T(column);
        if (time - period < startTime) {
            return false;
        }
        endTime = time;
        MoveEndFlagTo(column);
        return true;
    }
    return false;
}

void StartEndFlags::MouseUp() {
    mDragXOffset = 0;
    mStartFlagDrag = false;
    mEndFlagDrag = false;
}
