#pragma once

#include "window/ResizeEntry.h"

#include <QImage>
#include <QObject>

#include <optional>
#include <vector>

class DisplayWindow;
class MapAreaLayout;
class SessionSet;

// The panel under the playback bar holding the strip chart and the g-g plot: both read the shown sessions,
// the strips' quantities are the preferences', the strip chart's cursor stays in the middle during playback,
// and the disclosure triangle opens and closes the panel in steps (DisclosurePlan) while the map area slides
// down or up.
class ChartPanel final : public QObject {
    Q_OBJECT
public:
    ChartPanel(DisplayWindow& window, const SessionSet& sessions, MapAreaLayout& mapArea);

    // Both charts draw every session again.
    void RedrawCharts();
    // A new playback position: the plot repaints, the strip chart scrolls its cursor to the middle.
    void FollowPlayback(double time);
    // The views of a window that opens start closed.
    void Collapse();

    // The triangle was clicked: plans the steps towards its new state and takes the first (all at once when
    // there is only one).
    void DiscloseAddlInfoAction(bool maximized);
    // One step of the plan; the last one hides the views of a closed panel.
    void AnimationTimerAction();
    const std::vector<ResizeEntry>& PlannedSteps() const { return mResizeEntries; }

    // The height the charts are laid out for: the panel's when open.
    int32_t UltimateHeight() const;
    // The visible part of the g-g plot's picture: cut only while the panel is shorter than the plot.
    static std::optional<QImage> PlotClip(const QImage& full, int32_t height);

private:
    void BindViews();

    DisplayWindow& mWindow;
    const SessionSet& mSessions;
    MapAreaLayout& mMapArea;
    std::vector<ResizeEntry> mResizeEntries;
};
