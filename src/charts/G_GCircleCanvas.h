#pragma once

#include "analysis/SessionEntry.h"
#include "analysis/ShownSessions.h"
#include "core/widgets/DblBfrCanvas.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The g-g plot (friction circle): lateral against longitudinal g, every session's trace over g rings and a
// cross-hair, the current session's trace on top in its own colour; over it, for the playback time, a short
// trail and a marker for each session. Background and traces are drawn once into a picture of their own,
// kept until the owner calls ClearCache; the trails and markers are drawn anew on every rebuild of the
// canvas's picture (RefreshNow(true), or a change of size).
//
// The plot reads the sessions, the current index and the playback time from its ShownSessions on every
// paint; without one it shows its background. The owner paints the plot only while it holds a session.
class G_GCircleCanvas : public DblBfrCanvas {
    Q_OBJECT
public:
    using Sessions = std::vector<std::shared_ptr<SessionEntry>>;
    using SampleArray = SessionEntry::SampleArray;

    struct Owner {
        // The height of the cached traces: the plot's height when its panel is fully open (unset: 0).
        std::function<int()> GetUltimateHeight;
    };

    explicit G_GCircleCanvas(QWidget* parent = nullptr);

    Owner& owner() { return mOwner; }
    // What the plot draws; it must outlive the plot or be replaced first. Null: nothing.
    void SetSessions(const ShownSessions* sessions) { mSessions = sessions; }

    // Drops the cached background and traces; the owner repaints with RefreshNow(true).
    void ClearCache();

    // The largest of the session's four horizontal g maxima.
    static double CalcMaxGLoad(const SessionEntry& session);
    // Pixels per g for a plot of side size scaled to maxG.
    static int32_t CalcOneGRadius(int32_t size, double maxG);
    // Rings and cross-hair of a plot of side size with its top-left corner at (x, y).
    static void DrawBackground(QPainter& g, int x, int y, int size, double maxG);
    // Background and every session's trace, the current one last, plot at (0, 0).
    static void DrawData(QPainter& g, int size, const Sessions& sessions, int current);
    // Edge lines, then every session's trail, then every marker, the current session's last.
    static void DrawHighlightData(QPainter& g, int size, const Sessions& sessions, int current, double time);
    // The sample for time: one within half a sample period when the bisection meets one, else the last
    // one before the time (the first one before all samples, the last one after them). Needs a sample.
    static size_t FindSample(const SampleArray& samples, double samplesPerSecond, double time);
    // One session's trail around sample index: up to 1 s back and 3 s ahead, widening and turning from the
    // far colour to the near colour towards the sample.
    static void DrawCurrentData(QPainter& g, int centre, double oneG, const SampleArray& samples,
                                size_t index, QRgb farColour, QRgb nearColour, double penFactor);

protected:
    void Paint(QPainter& g) override;

private:
    static double CalcMaxGLoad(const Sessions& sessions);

    Owner mOwner;
    const ShownSessions* mSessions = nullptr;
    std::optional<QImage> mImageCache;
};
