#include "charts/StripCanvas.h"
#include "charts/MiniSlider.h"

#include "GuiTestApp.h"
#include "ThumbPictures.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

struct FakeSession {
    StripCanvas::Samples samples;
    int32_t redline = 0;
    double maxSpeed = 0;
    double maxCornering = 0;
    double maxAccel = 0;
    double maxVertical = 0;
};

// Samples every 1 / rate s over seconds, with values from fill(sample, time).
StripCanvas::Samples makeSamples(double seconds, double rate,
                                 const std::function<void(BareDataPoint&)>& fill) {
    auto array = std::make_shared<SessionEntry::SampleArray>();
    const auto count = static_cast<size_t>(seconds * rate) + 1;
    array->resize(count);
    for (size_t i = 0; i < count; ++i) {
        (*array)[i].time = i / rate;
        fill((*array)[i]);
    }
    return array;
}

// The chart's owner: sessions, an end time and the strip names, as a session window answers them.
struct Owner : ShownSessions {
    std::vector<FakeSession> sessions;
    int current = 0;
    double endTime = 60;
    double cursorTime = 0;
    QStringList names{QStringLiteral("RPM"), QStringLiteral("Cornering"), QStringLiteral("Acceleration")};
    int underpaints = 0;
    std::vector<std::pair<int, QString>> changes;

    void attach(StripCanvas& chart) {
        auto& o = chart.owner();
        chart.SetSessions(this);
        o.GetUltimateHeight = [&chart] { return chart.height(); };
        o.GetStripNames = [this] { return names; };
        o.Underpaint = [this](QPainter&) { ++underpaints; };
        QObject::connect(&chart, &StripCanvas::StripChosen,
                         [this](int strip, const QString& n) { changes.emplace_back(strip, n); });
    }
    int32_t Count() const override { return static_cast<int32_t>(sessions.size()); }
    int32_t CurrentIndex() const override { return current; }
    std::shared_ptr<SessionEntry> Session(int32_t) const override { return nullptr; }
    double PlaybackTime() const override { return cursorTime; }
    double EndTime() const override { return endTime; }
    SessionEntry::SampleArrayPtr Samples(int32_t i) const override { return at(i).samples; }
    Scales ScalesOf(int32_t i) const override {
        const FakeSession& s = at(i);
        return {s.redline, s.maxAccel, s.maxCornering, s.maxSpeed, s.maxVertical};
    }
    // Like the session window's answers, an index it does not hold fails.
    const FakeSession& at(int i) const {
        if (i < 0 || i >= static_cast<int>(sessions.size())) {
            throw std::out_of_range("no such session");
        }
        return sessions[i];
    }
};

class StripCanvasTest : public GuiAppFirst, public ::testing::Test {
protected:
    void SetUp() override {
        ensureGuiApp();
        owner.attach(chart);
        chart.resize(551, 225);
    }
    // Shows the chart, which opens it: the owner's strip names are read then.
    void start() {
        if (!chart.isVisible()) {
            chart.show();
        }
    }
    QImage render() {
        start();
        QImage image(chart.Content()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter g(&image);
        chart.Content()->PaintInto(g);
        if (qEnvironmentVariableIsSet("VELMORA_TEST_SHOTS")) {
            image.save(QStringLiteral("/tmp/strip_%1.png")
                           .arg(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        }
        return image;
    }
    void setZoom(double zoom) { chart.StripSlider()->SetValue(zoom); }

    Owner owner;
    StripCanvas chart;
};

TEST_F(StripCanvasTest, OpensWithTheOwnersNamesAndZoom100) {
    start();
    EXPECT_EQ(chart.StripNames(), owner.names);
    ASSERT_EQ(chart.StripNameAreas().size(), 3u);
    for (const IntRect& area : chart.StripNameAreas()) {
        EXPECT_EQ(area.width, 0);
    }
    EXPECT_EQ(chart.StripSlider()->Value(), 100);
    EXPECT_EQ(chart.StripSlider()->Minimum(), 100);
    EXPECT_TRUE(chart.StripPopup()->isHidden());
    EXPECT_EQ(StripCanvas::RowNames(), (QStringList{"RPM", "Speed", "Cornering", "Acceleration", "Total G"}));
}

TEST_F(StripCanvasTest, ZoomAndScrollRangesFollowEndTimeAndWidth) {
    start();
    chart.resize(551, 226);
    EXPECT_EQ(chart.StripSlider()->Maximum(), 436); // round(60 x 40 / 551 x 100)
    EXPECT_EQ(chart.AreaScroller()->maximum(), 0);
    setZoom(200);
    EXPECT_EQ(chart.AreaScroller()->maximum(), 551);
    EXPECT_EQ(chart.AreaScroller()->pageStep(), 531);
    EXPECT_DOUBLE_EQ(chart.GetCurrentHScale(), 2.0);

    owner.endTime = 10; // L = 72.6, below the minimum
    setZoom(100);
    chart.StripSlider()->SetMaximum(101);
    chart.resize(551, 225);
    EXPECT_EQ(chart.StripSlider()->Maximum(), 101);
    chart.Rescale();
    EXPECT_EQ(chart.StripSlider()->Maximum(), 100);
    EXPECT_EQ(chart.StripSlider()->Value(), 100);

    chart.resize(551, 16); // only the content: the bar hides and both ranges close
    EXPECT_TRUE(chart.StripSlider()->isHidden());
    EXPECT_TRUE(chart.AreaScroller()->isHidden());
    EXPECT_EQ(chart.StripSlider()->Maximum(), 101);
    EXPECT_EQ(chart.AreaScroller()->maximum(), 0);
}

TEST_F(StripCanvasTest, StripsGridAndSeparatorsLieWhereTheLayoutSays) {
    owner.sessions.push_back({makeSamples(60, 10, [](BareDataPoint& p) { p.rpm = 7000; }), 7000});
    const QImage shot = render();
    // U = 225: strips at 0, 69, 139.
    EXPECT_EQ(rgbAt(shot, 300, 69), 0x000000u);
    EXPECT_EQ(rgbAt(shot, 300, 139), 0x000000u);
    EXPECT_EQ(rgbAt(shot, 300, 0), 0x000000u); // top line
    // One-second dots at round(550 k / 60): k = 1 at 9, k = 30 at 275; two pixels on, two off.
    for (int x : {9, 275}) {
        EXPECT_EQ(rgbAt(shot, x, 20), 0xC0C0C0u) << x;
        EXPECT_EQ(rgbAt(shot, x, 21), 0xC0C0C0u) << x;
        EXPECT_EQ(rgbAt(shot, x, 22), 0xFFFFFFu) << x;
    }
    EXPECT_EQ(rgbAt(shot, 10, 20), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(shot, 550, 100), 0x000000u); // right border
    // 7000 rpm at the redline row, 5 below the strip's top, over the red line.
    EXPECT_EQ(rgbAt(shot, 300, 5), 0xC48700u);
    EXPECT_EQ(rgbAt(shot, 300, 6), 0xFFFFFFu);
    const IntRect label = chart.StripNameAreas()[0];
    EXPECT_EQ(label.left, 1);
    EXPECT_EQ(label.top, 1);
    EXPECT_EQ(label.height, 12);
    EXPECT_GT(label.width, 10);
}

TEST_F(StripCanvasTest, OtherSessionsFirstAndTheCurrentOneLastWithTheGrid) {
    owner.names = {"RPM", "Cornering", "Acceleration"};
    FakeSession current{makeSamples(60, 10,
                                    [](BareDataPoint& p) {
                                        p.cornering = -0.7;
                                        p.rpm = 3500;
                                    }),
                        7000};
    current.maxCornering = 1.4;
    FakeSession other{makeSamples(60, 10, [](BareDataPoint& p) { p.cornering = 0.7; }), 7000};
    other.maxCornering = 0.9;
    owner.sessions = {current, other};
    const QImage shot = render();
    // Middle strip: top 69, height 70, mid 104, range 34, scale 1.4: 24 px per g.
    EXPECT_EQ(rgbAt(shot, 300, 104 - 17), 0x00BF93u); // other session, +0.7 g
    EXPECT_EQ(rgbAt(shot, 300, 104 + 17), 0xC48700u); // current session, -0.7 g
    EXPECT_EQ(rgbAt(shot, 300, 104), 0x404040u);
    EXPECT_EQ(rgbAt(shot, 300, 104 - 24), 0xC0C0C0u);
    EXPECT_EQ(rgbAt(shot, 300, 104 + 24), 0xC0C0C0u);
    EXPECT_EQ(rgbAt(shot, 300, 104 - 12), 0xE0E0E0u);
    EXPECT_EQ(rgbAt(shot, 300, 104 + 12), 0xE0E0E0u);
    EXPECT_EQ(rgbAt(shot, 300, 104 - 48), 0xFFFFFFu); // k = 2 is not below 1.4
    // Top strip: 3500 of 7000 rpm in a strip 69 high lies at 69 - 32.
    EXPECT_EQ(rgbAt(shot, 300, 37), 0xC48700u);
}

TEST_F(StripCanvasTest, VerticalAndTotalGGrids) {
    owner.names = {"Total G", "Vertical", ""};
    FakeSession s{makeSamples(60, 10, [](BareDataPoint&) {})};
    s.maxVertical = 0.35;
    s.maxAccel = 0.6;
    s.maxCornering = 0.8; // total g scale 1.0
    owner.sessions = {s};
    const QImage shot = render();
    // Vertical, middle strip (mid 104, range 34): step round(34 x 0.1 / 0.35) = 10.
    for (int d : {10, 20, 30}) {
        EXPECT_EQ(rgbAt(shot, 300, 104 - d), 0xC0C0C0u) << d;
        EXPECT_EQ(rgbAt(shot, 300, 104 + d), 0xC0C0C0u) << d;
    }
    for (int d : {5, 15, 25, 35}) {
        EXPECT_EQ(rgbAt(shot, 300, 104 - d), 0xF0F0F0u) << d;
    }
    EXPECT_EQ(rgbAt(shot, 300, 104 - 40), 0xFFFFFFu);
    // Total G, top strip (top 0, height 69, base 69 under the separator at 69): step 69.
    EXPECT_EQ(rgbAt(shot, 300, 69 - 34), 0xE0E0E0u);
    EXPECT_EQ(rgbAt(shot, 300, 0), 0xC0C0C0u); // the 1 g line over the top line
    // An empty name: no hot spot.
    EXPECT_EQ(chart.StripNameAreas()[2].width, 0);
}

TEST_F(StripCanvasTest, MissingRedlineScaleEndTimeOrSessionsDrawNoCurveAndNoFailure) {
    // A GPS session has no rpm: redline 0 (and no owner answer at all gives 0 too).
    owner.sessions.push_back({makeSamples(60, 10, [](BareDataPoint& p) { p.rpm = 0; })});
    owner.names = {"RPM", "Cornering", "Speed"};
    QImage shot = render();
    EXPECT_EQ(rgbAt(shot, 300, 5), 0xFF0000u); // the redline row is still drawn
    for (int y = 6; y < 69; ++y) {
        EXPECT_NE(rgbAt(shot, 300, y), 0xC48700u) << y;
    }
    EXPECT_GT(chart.StripNameAreas()[0].width, 0);

    owner.endTime = 0;
    chart.RefreshNow();
    EXPECT_NO_THROW(render());

    // No session: nothing is asked of session 0 (the owner would fail).
    owner.sessions.clear();
    owner.endTime = 60;
    chart.RefreshNow();
    shot = render();
    EXPECT_EQ(rgbAt(shot, 300, 69), 0x000000u);
}

TEST_F(StripCanvasTest, TimeGridStaysRightOnDrivesOverTwoHours) {
    start();
    owner.endTime = 8000;
    owner.sessions.push_back({makeSamples(8000, 1, [](BareDataPoint&) {})});
    chart.resize(551, 226);
    setZoom(chart.StripSlider()->Maximum()); // 40 px/s: (W - 1) x k passes 2^31
    const int imageWidth = static_cast<int>(551 * (chart.StripSlider()->Value() / 100));
    ASSERT_GT(int64_t(imageWidth - 1) * 8000, int64_t(INT32_MAX));
    chart.AreaScroller()->setValue(chart.AreaScroller()->maximum());
    const QImage shot = render();
    // The last second's line lies 40 px left of the image's right end: at content x 510.
    const int x = -(chart.AreaScroller()->value()) + qRound(double(imageWidth - 1) * 7999 / 8000);
    EXPECT_EQ(rgbAt(shot, x, 0 + 4), 0xC0C0C0u);
    EXPECT_EQ(rgbAt(shot, x, 6), 0xFFFFFFu);
}

TEST_F(StripCanvasTest, DrawingVisitsOnlyTheSamplesInView) {
    start();
    owner.endTime = 3600;
    FakeSession s{
        makeSamples(3600, 100, [](BareDataPoint& p) { p.cornering = p.time >= 1800 ? 0.5 : -0.5; })};
    s.maxCornering = 1;
    owner.sessions = {s};
    chart.resize(551, 226);
    setZoom(chart.StripSlider()->Maximum());
    const int imageWidth = static_cast<int>(551 * (chart.StripSlider()->Value() / 100));
    // Scroll so that 1800 s lies at content x 200.
    const int at1800 = qRound(1800.0 * (imageWidth - 1) / 3600);
    chart.AreaScroller()->setValue(at1800 - 200);
    const QImage shot = render();
    EXPECT_LT(chart.SamplesVisited(), 5000); // of 360,000; about 1,400 lie in view
    // Middle strip of a chart 226 high (top 70, mid 105, range 34, scale 1): -0.5 g 17 below the middle
    // before, +0.5 g above it after.
    EXPECT_EQ(rgbAt(shot, 150, 105 + 17), 0xC48700u);
    EXPECT_EQ(rgbAt(shot, 250, 105 - 17), 0xC48700u);
}

TEST_F(StripCanvasTest, CursorUsesTheUntruncatedZoomedWidth) {
    start();
    chart.SetShowsTimeCursor(false);
    QImage shot = render();
    for (int x = 0; x < 550; ++x) {
        ASSERT_NE(rgbAt(shot, x, 100), 0xFF0000u);
    }
    chart.SetShowsTimeCursor(true);
    owner.cursorTime = 54;
    setZoom(101.9946); // 1.019946 x 550 = 560.97, while the strips' image is 561 wide (560 after - 1)
    shot = render();
    EXPECT_EQ(rgbAt(shot, 505, 100), 0xFF0000u);
    EXPECT_NE(rgbAt(shot, 504, 100), 0xFF0000u);
}

TEST_F(StripCanvasTest, CachedStripsAreKeptWhileOnlyTheCursorMoves) {
    start();
    chart.CacheImage = true;
    owner.sessions.push_back({makeSamples(60, 10, [](BareDataPoint&) {})});
    setZoom(200);
    chart.AreaScroller()->setValue(50);
    render();
    const int drawn = owner.underpaints;
    chart.SetCurrentHOffset(-50); // unchanged scroll: only the cursor is redrawn
    render();
    EXPECT_EQ(owner.underpaints, drawn);
    chart.SetCurrentHOffset(-60);
    render();
    EXPECT_EQ(owner.underpaints, drawn + 1);
    chart.SetCurrentHOffset(20); // asks for -20: the scroll bar takes its minimum
    EXPECT_EQ(chart.AreaScroller()->value(), 0);
    EXPECT_EQ(chart.GetCurrentHOffset(), 0);

    chart.CacheImage = false;
    chart.RefreshNow();
    render();
    chart.Content()->RefreshNow(true);
    render();
    EXPECT_EQ(owner.underpaints, drawn + 3);
}

TEST_F(StripCanvasTest, HoveringALabelOffersTheChooserAndAChoiceRenamesTheStrip) {
    owner.sessions.push_back({makeSamples(60, 10, [](BareDataPoint&) {})});
    render();
    const IntRect mid = chart.StripNameAreas()[1];
    ASSERT_GT(mid.width, 0);
    chart.Content()->events().MouseMove(mid.left + 2, mid.top + 2);
    QComboBox* popup = chart.StripPopup();
    EXPECT_FALSE(popup->isHidden());
    EXPECT_EQ(popup->pos(), QPoint(mid.left, mid.top));
    EXPECT_EQ(popup->currentText(), QStringLiteral("Cornering"));
    // Selecting the hovered strip's row re-announces its (unchanged) name.
    ASSERT_EQ(owner.changes.size(), 1u);
    EXPECT_EQ(owner.changes[0], std::make_pair(1, QStringLiteral("Cornering")));

    popup->setCurrentIndex(popup->findText(QStringLiteral("Speed")));
    ASSERT_EQ(owner.changes.size(), 2u);
    EXPECT_EQ(owner.changes[1], std::make_pair(1, QStringLiteral("Speed")));
    EXPECT_EQ(chart.StripNames()[1], QStringLiteral("Speed"));
    EXPECT_TRUE(popup->isHidden());

    chart.Content()->events().MouseMove(mid.left + 2, mid.top + 2);
    EXPECT_FALSE(popup->isHidden());
    chart.Content()->events().MouseMove(300, 120); // off the chooser's rectangle
    EXPECT_TRUE(popup->isHidden());
    chart.Content()->events().MouseMove(mid.left + 2, mid.top + 2);
    chart.Content()->events().MouseExit();
    EXPECT_TRUE(popup->isHidden());
}

TEST_F(StripCanvasTest, PointerMovingFromTheLabelOntoTheChooserKeepsItOpen) {
    owner.sessions.push_back({makeSamples(60, 10, [](BareDataPoint&) {})});
    render();
    const IntRect mid = chart.StripNameAreas()[1];
    QWidget* content = chart.Content();
    QTest::mouseMove(content, QPoint(300, 150));
    QTest::mouseMove(content, QPoint(mid.left + 2, mid.top + 2));
    QComboBox* popup = chart.StripPopup();
    ASSERT_TRUE(popup->isVisible());
    QTest::mouseMove(content, QPoint(mid.left + 20, mid.top + 4)); // over the chooser now
    EXPECT_TRUE(popup->isVisible());
    QTest::mouseMove(content, QPoint(300, 150));
    QTest::mouseMove(&chart, QPoint(300, 218)); // onto the bottom bar: the pointer left the strips
    EXPECT_FALSE(popup->isVisible());
}

} // namespace
