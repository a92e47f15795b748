#include "charts/G_GCircleCanvas.h"

#include "GuiTestApp.h"
#include "ThumbPictures.h"
#include "core/IntegerMath.h"
#include "support/FakeAccelData.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <set>

namespace {

using SampleArray = G_GCircleCanvas::SampleArray;

SampleArray timesOf(std::initializer_list<double> times) {
    SampleArray samples;
    for (double t : times) {
        samples.emplace_back().time = t;
    }
    return samples;
}

QImage whiteImage(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The colours found at distance r (within half a pixel) from the centre, walking round the circle.
std::set<QRgb> coloursAtRadius(const QImage& image, int centre, double r) {
    std::set<QRgb> found;
    for (int deg = 10; deg < 360; deg += 3) {
        if (deg % 90 < 5 || deg % 90 > 85) {
            continue; // keep off the cross-hair
        }
        const double a = deg * M_PI / 180;
        found.insert(rgbAt(image, centre + qRound(r * std::sin(a)), centre - qRound(r * std::cos(a))));
    }
    return found;
}

class G_GCircleCanvasTest : public GuiAppFirst, public ::testing::Test {};

TEST_F(G_GCircleCanvasTest, OneGRadiusFollowsSizeAndLargestLoad) {
    EXPECT_EQ(G_GCircleCanvas::CalcOneGRadius(225, 1.5), 68);
    EXPECT_EQ(G_GCircleCanvas::CalcOneGRadius(225, 0.8), 128);
    EXPECT_EQ(G_GCircleCanvas::CalcOneGRadius(225, 0.0001), 1025000);
}

TEST_F(G_GCircleCanvasTest, RingsUpToTheLargestLoadAndTheCrossHair) {
    QImage image = whiteImage(225);
    {
        QPainter g(&image);
        G_GCircleCanvas::DrawBackground(g, 0, 0, 225, 1.5);
    }
    // oneG 68: the 1 g circle (44, 44, 136, 136), a solid ring at 1.5 g (102); dashed rings up to 1.4 g.
    EXPECT_TRUE(coloursAtRadius(image, 112, 68).count(0xB0B0B0));
    EXPECT_EQ(rgbAt(image, 44, 111), 0xB0B0B0u); // the circle's left end, beside the cross-hair
    EXPECT_EQ(rgbAt(image, 112, 30), 0xB0B0B0u); // cross-hair
    EXPECT_TRUE(coloursAtRadius(image, 112, 102).count(0xD0D0D0));
    EXPECT_TRUE(coloursAtRadius(image, 112, 95).count(0xD0D0D0));
    EXPECT_FALSE(coloursAtRadius(image, 112, 119).count(0xD0D0D0)); // 1.75 g would not fit
    EXPECT_TRUE(coloursAtRadius(image, 112, 109).count(0xFFFFFF));

    QImage small = whiteImage(225);
    {
        QPainter g(&small);
        G_GCircleCanvas::DrawBackground(g, 0, 0, 225, 0.8); // oneG 128: no 1 g circle, rings 0.5 and 0.75
    }
    EXPECT_TRUE(coloursAtRadius(small, 112, 64).count(0xD0D0D0));
    EXPECT_TRUE(coloursAtRadius(small, 112, 96).count(0xD0D0D0));
    EXPECT_EQ(coloursAtRadius(small, 112, 108), std::set<QRgb>{0xFFFFFF});
    int oneGCirclePixels = 0; // it would show in the corners, 128 from the centre
    for (int y = 0; y < 225; ++y) {
        for (int x = 0; x < 225; ++x) {
            oneGCirclePixels += x != 112 && y != 112 && rgbAt(small, x, y) == 0xB0B0B0u;
        }
    }
    EXPECT_EQ(oneGCirclePixels, 0);

    QImage none = whiteImage(225);
    {
        QPainter g(&none);
        G_GCircleCanvas::DrawBackground(g, 0, 0, 225, 0.0001);
    }
    for (int y = 0; y < 225; ++y) {
        for (int x = 0; x < 225; ++x) {
            if (x != 112 && y != 112) {
                ASSERT_EQ(rgbAt(none, x, y), 0xFFFFFFu) << x << "," << y;
            }
        }
    }
}

TEST_F(G_GCircleCanvasTest, BisectionFindsTheSampleForATime) {
    const SampleArray samples = timesOf({0.0, 0.1, 0.2, 0.3, 0.4, 2.0, 2.1});
    const struct {
        double time;
        size_t index;
    } cases[] = {{-5, 0}, {0.0, 0}, {0.14, 1}, {0.16, 2}, {0.4, 4}, {1.0, 4}, {1.9, 4}, {2.1, 6}, {99, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(G_GCircleCanvas::FindSample(samples, 10, c.time), c.index) << c.time;
    }
}

TEST_F(G_GCircleCanvasTest, TrailWidensAndDarkensTowardsTheCurrentSample) {
    // Eleven samples 0.1 s apart moving right by 10 px each, the last one current: ten older segments.
    SampleArray samples = timesOf({0, .1, .2, .3, .4, .5, .6, .7, .8, .9, 1.0});
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].cornering = i * 0.2;
    }
    QImage image = whiteImage(200);
    {
        QPainter g(&image);
        G_GCircleCanvas::DrawCurrentData(g, 50, 50, samples, 10, 0xC48700, 0x3F2B00, 1.0);
    }
    std::vector<int> widths;
    for (int segment = 0; segment < 10; ++segment) {
        const int x = 50 + segment * 10 + 5;
        int width = 0;
        for (int y = 40; y < 60; ++y) {
            width += rgbAt(image, x, y) != 0xFFFFFFu;
        }
        widths.push_back(width);
    }
    EXPECT_EQ(widths, (std::vector<int>{1, 1, 2, 2, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(rgbAt(image, 145, 50), 0x3F2B00u); // the segment ending at the sample: the near colour
    // A sample exactly 1 s older belongs to the trail; one older still does not.
    samples.insert(samples.begin(), BareDataPoint());
    samples.front().time = -0.5;
    samples.front().cornering = -1;
    QImage longer = whiteImage(200);
    {
        QPainter g(&longer);
        G_GCircleCanvas::DrawCurrentData(g, 50, 50, samples, 11, 0xC48700, 0x3F2B00, 1.0);
    }
    EXPECT_NE(rgbAt(longer, 55, 50), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(longer, 25, 50), 0xFFFFFFu);
}

// A session loaded from samples whose lateral g the test chooses, its chart samples built.
std::shared_ptr<SessionEntry> sessionFromLatG(const std::vector<double>& latG) {
    auto data = std::make_shared<FakeAccelData>();
    data->Load(FakeAccelData::FromLatG(latG), {.samplesPerSecond = 10});
    auto entry = std::make_shared<SessionEntry>(data, 400, 400, false);
    entry->GetSamples();
    return entry;
}

struct Plot : G_GCircleCanvas, ShownSessions {
    G_GCircleCanvas::Sessions sessions;
    int current = 0;
    double time = 0;
    int heightAsked = 0;

    int32_t Count() const override { return static_cast<int32_t>(sessions.size()); }
    int32_t CurrentIndex() const override { return current; }
    std::shared_ptr<SessionEntry> Session(int32_t i) const override { return sessions.at(i); }
    double PlaybackTime() const override { return time; }
    double EndTime() const override { return 0.0; }

    Plot() {
        SetSessions(this);
        owner().GetUltimateHeight = [this] {
            ++heightAsked;
            return width();
        };
        resize(225, 225);
    }
    QImage render() {
        QImage image(size(), QImage::Format_RGB32);
        QPainter g(&image);
        PaintInto(g);
        return image;
    }
};

TEST_F(G_GCircleCanvasTest, MarkersOfEverySessionWithTheCurrentOneOnTop) {
    std::vector<double> ramp(40, 0.0);
    for (size_t i = 10; i < ramp.size(); ++i) {
        ramp[i] = 0.8;
    }
    Plot plot;
    plot.sessions = {sessionFromLatG(ramp), sessionFromLatG(std::vector<double>(40, 0.0))};
    plot.current = 0;
    plot.time = 3.0;
    const QImage shot = plot.render();
    EXPECT_EQ(rgbAt(shot, 0, 100), 0x000000u); // edge lines
    EXPECT_EQ(rgbAt(shot, 100, 0), 0x000000u);
    // The other session rests at the centre: its marker is drawn, then covered by nothing.
    EXPECT_EQ(rgbAt(shot, 112, 112), 0x80FF80u);
    // The current session's marker sits on its sample's point, right of the centre.
    const auto samples = plot.sessions[0]->GetSamplesNoWait();
    const size_t k = G_GCircleCanvas::FindSample(*samples, 10, 3.0);
    const double maxG = std::max(G_GCircleCanvas::CalcMaxGLoad(*plot.sessions[0]),
                                 G_GCircleCanvas::CalcMaxGLoad(*plot.sessions[1]));
    const int oneG = G_GCircleCanvas::CalcOneGRadius(225, maxG);
    const int x = 112 + IntegerMath::IRound((*samples)[k].cornering * oneG);
    const int y = 112 - IntegerMath::IRound((*samples)[k].acceleration * oneG);
    EXPECT_EQ(rgbAt(shot, x, y), 0xFFFF40u);
    EXPECT_EQ(rgbAt(shot, x + 5, y), 0x000000u);
}

TEST_F(G_GCircleCanvasTest, SessionWithoutSamplesYetShowsNoTrailOrMarker) {
    auto data = std::make_shared<FakeAccelData>();
    data->Load(FakeAccelData::FromLatG(std::vector<double>(20, 0.3)), {.samplesPerSecond = 10});
    Plot plot;
    plot.sessions = {std::make_shared<SessionEntry>(data)}; // not prepared: no build, no samples
    ASSERT_TRUE(plot.sessions[0]->GetSamplesNoWait()->empty());
    QImage shot;
    EXPECT_NO_THROW(shot = plot.render());
    EXPECT_NE(rgbAt(shot, 112, 112), 0xFFFF40u);
}

// Five laps of one loop in the g-g plane, its points mostly one pixel apart: the plot must equal every
// segment drawn one by one, however many times the laps retrace them.
TEST_F(G_GCircleCanvasTest, RetracedTraceIsTheSameAsEverySegmentDrawn) {
    std::vector<FakeSample> lap(5 * 800 + 1);
    for (size_t i = 1; i < lap.size(); ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / 800;
        lap[i].longG = 0.3 * std::sin(a) + 0.05 * std::sin(7 * a);
        lap[i].latG = 0.3 * (1 - std::cos(a));
    }
    auto data = std::make_shared<FakeAccelData>();
    data->Load(lap, {.samplesPerSecond = 100});
    auto entry = std::make_shared<SessionEntry>(data, 400, 400, false);
    const G_GCircleCanvas::Sessions sessions{entry};
    constexpr int kSize = 225;

    QImage drawn = whiteImage(kSize);
    {
        QPainter g(&drawn);
        G_GCircleCanvas::DrawData(g, kSize, sessions, 0);
    }

    QImage expected = whiteImage(kSize);
    {
        const double maxG = G_GCircleCanvas::CalcMaxGLoad(*entry);
        const int oneG = G_GCircleCanvas::CalcOneGRadius(kSize, maxG);
        const int centre = kSize / 2;
        QPainter g(&expected);
        G_GCircleCanvas::DrawBackground(g, 0, 0, kSize, maxG);
        g.setPen(QColor::fromRgb(0xC48700));
        QPoint last(centre, centre);
        for (const BareDataPoint& sample : *entry->GetSamples()) {
            const QPoint p(centre + IntegerMath::IRound(sample.cornering * oneG),
                           centre - IntegerMath::IRound(sample.acceleration * oneG));
            if (p != last) {
                g.drawLine(last, p);
                last = p;
            }
        }
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(G_GCircleCanvasTest, TracesAreCachedAcrossHeightChangesUntilCleared) {
    Plot plot;
    plot.sessions = {sessionFromLatG(std::vector<double>(20, 0.5))};
    plot.render();
    plot.resize(225, 120); // the panel opening or closing
    plot.render();
    EXPECT_EQ(plot.heightAsked, 1);
    plot.ClearCache();
    plot.RefreshNow(true);
    plot.render();
    EXPECT_EQ(plot.heightAsked, 2);
}

} // namespace
