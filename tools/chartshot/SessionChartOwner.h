/*
 * Serves a list of sessions, a current index and a playback time to a strip chart or a g-g plot
 * through ShownSessions, and supplies the height and strip-name callbacks those canvases ask their
 * owner for. attach registers this object and lambdas that capture it and the canvas, so both must
 * outlive any drawing.
 */
#pragma once

#include "analysis/SessionEntry.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/StripCanvas.h"

#include <algorithm>
#include <memory>
#include <vector>

// Answers the strip chart's and the g-g plot's questions from a list of sessions, as the session window
// does, for the chart tools (pictures and benchmarks).
struct SessionChartOwner : ShownSessions {
    std::vector<std::shared_ptr<SessionEntry>> sessions;
    int current = 0;
    double time = 0;
    QStringList stripNames{QStringLiteral("RPM"), QStringLiteral("Cornering"),
                           QStringLiteral("Acceleration")};

    int32_t Count() const override { return static_cast<int32_t>(sessions.size()); }
    int32_t CurrentIndex() const override { return current; }
    // at() throws std::out_of_range for an index outside the list.
    std::shared_ptr<SessionEntry> Session(int32_t i) const override { return sessions.at(i); }
    double PlaybackTime() const override { return time; }
    double EndTime() const override {
        double longest = 0;
        for (const auto& s : sessions) {
            // Each session lasts its sample count over its sample rate, and the longest one sets
            // the end; an empty list gives 0.
            longest = std::max(longest, s->SampleCount() / s->SamplesPerSecond());
        }
        return longest;
    }

    void attach(StripCanvas& chart) {
        chart.SetSessions(this);
        chart.SetShowsTimeCursor(true);
        auto& o = chart.owner();
        o.GetUltimateHeight = [&chart] { return chart.height(); };
        o.GetStripNames = [this] { return stripNames; };
    }

    void attach(G_GCircleCanvas& plot) {
        plot.SetSessions(this);
        // The plot's owner reports the plot's width as its height.
        plot.owner().GetUltimateHeight = [&plot] { return plot.width(); };
    }
};
