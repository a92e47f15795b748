#pragma once

// Header-only, for any suite that links velmora_data.
#include "support/FakeAccelData.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

// Generated tracks from GPS positions: the heading follows the direction of travel.
enum class TrackShape { Circle, Arc, FigureEight };

// A lap of the shape in `samples` samples, with constant lateral g and the given
// longitudinal g, at 40 mph measured speed.
struct TrackOptions {
    TrackShape shape = TrackShape::Circle;
    int32_t samples = 400;
    int32_t samplesPerSecond = 10;
    double latG = 0.3;
    // Longitudinal g of each sample; constant when it holds one value.
    std::vector<double> longG{0.3};
    QString title = QStringLiteral("Generated");
    // Without positions the track is dead-reckoned.
    bool position = true;
    // Cut the lap into this many parts, each starting with a straight (no lateral g) that
    // gets a beacon, so the run has segments.
    int32_t straights = 0;
    // Laps of the shape driven in the samples.
    int32_t laps = 1;
};

// Position (east, north) at parameter s in [0, 1].
inline std::pair<double, double> shapeAt(TrackShape shape, double s) {
    const double pi = std::numbers::pi;
    switch (shape) {
    case TrackShape::Circle:
        return {std::sin(2 * pi * s), std::cos(2 * pi * s)};
    case TrackShape::Arc:
        return {std::sin(pi * s), std::cos(pi * s)};
    case TrackShape::FigureEight:
        return {std::sin(2 * pi * s), std::sin(2 * pi * s) * std::cos(2 * pi * s)};
    }
    return {};
}

inline std::shared_ptr<FakeAccelData> makeTrack(const TrackOptions& options) {
    std::vector<FakeSample> samples(static_cast<size_t>(options.samples));
    const double step = static_cast<double>(options.laps) / options.samples;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double s = static_cast<double>(i) * step;
        const auto [east, north] = shapeAt(options.shape, s);
        const auto [east2, north2] = shapeAt(options.shape, s + step / 2);
        FakeSample& sample = samples[i];
        sample.east = east;
        sample.north = north;
        sample.headingDeg = std::atan2(east2 - east, north2 - north) * 180.0 / std::numbers::pi;
        sample.longG = options.longG[i % options.longG.size()];
        const bool onStraight =
            options.straights > 0 &&
            (i * static_cast<size_t>(options.laps * options.straights) * 3 / samples.size()) % 3 == 0;
        sample.latG = onStraight ? 0.0 : options.latG;
        sample.mph = 40.0;
        sample.rpm = 3000 + static_cast<int32_t>(i);
    }
    // The first sample is the g reference: at rest.
    samples[0].longG = 0.0;
    samples[0].latG = 0.0;
    auto data = std::make_shared<FakeAccelData>();
    data->Fill(samples, {.samplesPerSecond = options.samplesPerSecond,
                         .measuredSpeed = true,
                         .position = options.position,
                         .rpm = true,
                         .title = options.title});
    data->UpdateMaximums();
    data->UpdateBeacons();
    return data;
}
