#pragma once

#include "analysis/SessionEntry.h"
#include "support/FakeAccelData.h"

#include <memory>
#include <vector>

// A session cropped to all its samples, with maxima and beacons for that range, as a
// load leaves it before automatic cropping.
inline std::shared_ptr<FakeAccelData> makeSession(const std::vector<FakeSample>& samples,
                                                  const FakeAccelData::Options& options = {}) {
    auto session = std::make_shared<FakeAccelData>();
    session->Fill(samples, options);
    session->UpdateMaximums();
    session->UpdateBeacons();
    return session;
}

// An entry as the session window sets it up: made, prepared, fitted to its map (which
// starts the first build).
inline std::unique_ptr<SessionEntry> preparedEntry(std::shared_ptr<AccelData> session, double width = 540,
                                                   double height = 440) {
    auto entry = std::make_unique<SessionEntry>(std::move(session));
    entry->Prepared(true);
    entry->Resize(width, height);
    return entry;
}

// Points at the given positions, the other values taken from the index.
inline ComputedPoints pointsAt(const std::vector<std::pair<int32_t, int32_t>>& positions) {
    ComputedPoints points;
    for (const auto& [x, y] : positions) {
        const size_t count = points.size() + 1;
        BareDataPoint values;
        values.time = static_cast<double>(count - 1) / 10.0;
        values.mph = static_cast<double>(count);
        values.rpm = 1000 + static_cast<int32_t>(count);
        points.push_back(values, 0.1 * static_cast<double>(count), x, y);
    }
    return points;
}

// A drive: rest, then accelerating, with lateral g swinging from side to side, so that
// the track moves, turns and has beacons.
inline std::vector<FakeSample> drive(int count) {
    std::vector<FakeSample> samples(static_cast<size_t>(count));
    for (int i = 1; i < count; ++i) {
        samples[i].longG = 0.3 + 0.1 * ((i / 7) % 3);
        samples[i].latG = ((i / 40) % 2 == 0 ? 0.35 : -0.35) * ((i % 40) < 30 ? 1 : 0.1);
        samples[i].vertG = 1.0 + 0.01 * (i % 5);
        samples[i].rpm = 2000 + 10 * (i % 300);
    }
    return samples;
}
