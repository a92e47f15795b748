#pragma once

#include "analysis/SessionEntry.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/StripCanvas.h"
#include "core/InfoPoint.h"

#include <algorithm>
#include <memory>
#include <vector>

// Answers the strip chart's and the g-g plot's questions from a list of sessions, as the session window
// does, for the chart tools (pictures and benchmarks).
struct SessionChartOwner {
    std::vector<std::shared_ptr<SessionEntry>> sessions;
    int current = 0;
    double time = 0;
    QStringList stripNames{QStringLiteral("RPM"), QStringLiteral("Cornering"), QStringLiteral("Acceleration")};

    double endTime() const {
        double longest = 0;
        for (const auto& s : sessions) {
            longest = std::max(longest, s->SampleCount() / s->SamplesPerSecond());
        }
        return longest;
    }

    static double data(const SessionEntry::InfoPointPtr& p) { return p ? p->data : 0.0; }

    void attach(StripCanvas& chart) {
        auto& o = chart.owner();
        o.GetNumSessionEntries = [this] { return static_cast<int>(sessions.size()); };
        o.GetCurrentEntryIndex = [this] { return current; };
        o.GetCurrentTimeInSession = [this] { return time; };
        o.WantCurrentTimePosition = [] { return true; };
        o.GetEndTimeInSession = [this] { return endTime(); };
        o.GetUltimateHeight = [&chart] { return chart.height(); };
        o.GetBareDataPoints = [this](int i) { return sessions.at(i)->GetSamples(); };
        o.GetCarRedline = [this](int i) { return sessions.at(i)->GetMaxRPM(); };
        o.GetMaxSpeed = [this](int i) { return data(sessions.at(i)->GetMaxSpeed()); };
        o.GetMaxCornering = [this](int i) {
            return std::max(data(sessions.at(i)->MaxLeft()), data(sessions.at(i)->MaxRight()));
        };
        o.GetMaxAccel = [this](int i) {
            return std::max(data(sessions.at(i)->MaxAccel()), data(sessions.at(i)->MaxBraking()));
        };
        o.GetMaxVertical = [this](int i) { return data(sessions.at(i)->MaxVertical()); };
        o.GetStripTopName = [this] { return stripNames.value(0); };
        o.GetStripMidName = [this] { return stripNames.value(1); };
        o.GetStripBotName = [this] { return stripNames.value(2); };
    }

    void attach(G_GCircleCanvas& plot) {
        auto& o = plot.owner();
        o.GetNumSessionEntries = [this] { return static_cast<int>(sessions.size()); };
        o.GetSessionEntry = [this](int i) { return sessions.at(i); };
        o.GetCurrentEntryIndex = [this] { return current; };
        o.GetCurrentTimeInSession = [this] { return time; };
        o.GetUltimateHeight = [&plot] { return plot.width(); };
    }
};
