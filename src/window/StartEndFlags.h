#pragma once

#include <cstdint>

// The start and end flags over the strip chart of the Edit Start and End Times window: the chosen times, the
// flags' places in the flag bar and which flag the pointer holds. A bar column is the same column of the
// chart, so the chart's scroll offset and zoom place the flags.
class StartEndFlags {
public:
    // The chart's geometry, read afresh at every use.
    struct Scale {
        int32_t entryCount = 0; // raw samples of the whole recording
        double samplesPerSecond = 0.0;
        int32_t chartWidth = 0;
        int32_t hOffset = 0; // minus the chart's scroll position
        double hScale = 1.0; // the chart's zoom factor

        // The chart column of a time and the time of a column.
        int32_t P(double time) const;
        double T(int32_t column) const;
    };

    static constexpr int32_t kFlagWidth = 32;

    double startTime = 0.0;
    double endTime = 0.0;
    int32_t startFlagLeft = 0;
    int32_t endFlagLeft = 0;

    // A press: grabs the start flag when it lies under x, else the end flag; false when neither does.
    bool MouseDown(int32_t x);
    // A drag to x; true when it moved a flag. A step that would bring the times closer than one sample
    // period is refused and the flag stays where it was.
    bool MouseDrag(int32_t x, int32_t barWidth, const Scale& scale);
    void MouseUp();

    // Places the start flag's left edge at x, or the end flag so that it lies left of column x.
    void MoveStartFlagTo(int32_t x) { startFlagLeft = x; }
    void MoveEndFlagTo(int32_t x) { endFlagLeft = x - kFlagWidth; }

    bool DraggingStart() const { return mStartFlagDrag; }
    bool DraggingEnd() const { return mEndFlagDrag; }

private:
    bool mStartFlagDrag = false;
    bool mEndFlagDrag = false;
    int32_t mDragXOffset = 0;
};
