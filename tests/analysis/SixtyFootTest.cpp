/*
 * Checks the 60-foot time. Calc60FootPoint interpolates in the computed points where the run
 * passes the rollout distance and where it reaches 60 feet. It returns a point at 60 feet whose
 * time is the difference of the two, with its position scaled into drawing units. RolloutFeet
 * reads the rollout preference as whole inches, and a prepared entry reads it again on
 * Recalculate.
 */
#include "SessionFixtures.h"
#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Points at the times and distances given, all at the origin but the last, which is at `last`.
ComputedPoints atDistances(const std::vector<std::pair<double, double>>& timeAndDistance,
                           std::pair<int32_t, int32_t> last = {0, 0}) {
    ComputedPoints points;
    for (const auto& [time, distance] : timeAndDistance) {
        BareDataPoint values;
        values.time = time;
        values.distance = distance;
        // mph is half the distance, so an interpolated mph can be checked: 60 ft gives 30.
        values.mph = distance / 2;
        // isLast puts the given position on the last point only.
        const bool isLast = points.size() + 1 == timeAndDistance.size();
        points.push_back(values, 0.0, isLast ? last.first : 0, isLast ? last.second : 0);
    }
    return points;
}

const ComputedPoints kLaunch = atDistances({{0, 0}, {0.1, 0.5}, {0.2, 2}, {1.2, 70}});

TEST(SixtyFoot, TimeFromTheRolloutToSixtyFeet) {
    const auto point = SessionEntry::Calc60FootPoint(kLaunch, 100.0, 100.0, 1.0);
    ASSERT_TRUE(point);
    // The rollout is (1 − 0.5) / 1.5 = 1/3 of the 0.1 s step, and 60 ft is (60 − 2) / 68 of the 1
    // s step. Their difference is about 0.9196 s.
    const double rolloutTime = 0.1 + 0.1 / 3;
    const double sixtyTime = 0.2 + 58.0 / 68.0;
    EXPECT_NEAR(point->time, sixtyTime - rolloutTime, 1e-12);
    EXPECT_NEAR(point->time, 0.9196, 5e-5);
    EXPECT_DOUBLE_EQ(point->distance, 60.0);
    EXPECT_DOUBLE_EQ(point->mph, 30.0);
}

TEST(SixtyFoot, ExactHitsAndRunsThatFallShort) {
    const ComputedPoints exact = atDistances({{0, 0}, {0.1, 1}, {0.9, 60}, {1.0, 70}});
    const auto point = SessionEntry::Calc60FootPoint(exact, 100.0, 100.0, 1.0);
    ASSERT_TRUE(point);
    // The rollout is hit exactly at 0.1 s and 60 ft at 0.9 s, giving 0.8 s with no interpolation.
    EXPECT_DOUBLE_EQ(point->time, 0.8);

    const ComputedPoints shortRun = atDistances({{0, 0}, {0.5, 20}, {1.0, 59.9}});
    // The run never reaches 60 ft, and 80 ft is never reached as a rollout either. Both give no
    // point, just as an empty point list does.
    EXPECT_FALSE(SessionEntry::Calc60FootPoint(shortRun, 100.0, 100.0, 1.0));
    EXPECT_FALSE(SessionEntry::Calc60FootPoint(shortRun, 100.0, 100.0, 80.0));
    EXPECT_FALSE(SessionEntry::Calc60FootPoint({}, 100.0, 100.0, 1.0));
}

TEST(SixtyFoot, RolloutOfZeroOrLessStartsAtTheFirstPoint) {
    for (const double rollout : {0.0, -2.0}) {
        const auto point = SessionEntry::Calc60FootPoint(kLaunch, 100.0, 100.0, rollout);
        ASSERT_TRUE(point) << rollout;
        // Without a rollout the time counts from the first point, so it is the full 0.2 + 58/68 s.
        EXPECT_NEAR(point->time, 0.2 + 58.0 / 68.0, 1e-12) << rollout;
        EXPECT_TRUE(std::isfinite(point->X));
    }
}

TEST(SixtyFoot, PositionInDrawingUnits) {
    const ComputedPoints points = atDistances({{0, 0}, {1, 60}}, {1000, 500});
    // 60 ft is the last point at (1000, 500). It is scaled to 20 and 10, the same factor
    // PlaceTimePoint uses with 100 and 200, then moved by the 20 margin.
    const auto point = SessionEntry::Calc60FootPoint(points, 100.0, 200.0, 1.0);
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->X, 40);
    EXPECT_DOUBLE_EQ(point->Y, 30);
}

TEST(SixtyFoot, RolloutPreferenceIsWholeInches) {
    struct Case {
        Value text;
        double feet;
    };
    for (const Case& c :
         {Case{Value(), 1.0}, Case{Value("12.00"), 1.0}, Case{Value("18"), 1.5}, Case{Value("12.5"), 1.0},
          Case{Value(""), 0.0}, Case{Value("0"), 0.0}, Case{Value(24.9), 2.0}, Case{Value("abc"), 0.0}}) {
        // An absent value gives the 1 ft default. Values are whole inches, so 12.5 and 24.9 drop
        // their fractions. Empty, zero and non-numeric text give no rollout.
        EXPECT_EQ(SessionEntry::RolloutFeet(c.text), c.feet) << c.text.toString().toStdString();
    }
}

TEST(SixtyFoot, BuildReadsTheRolloutAndCopiesThePoint) {
    // Full throttle from rest at 10 Hz reaches 60 feet well within 5 s.
    std::vector<double> longG(60, 0.6);
    longG[0] = 0.0;
    const auto session = makeSession(FakeAccelData::FromLongG(longG));
    ScopedPrefs prefs;
    // An empty preference means no rollout, so fromZero is timed from the first point.
    prefs.section("Application")->SetValue("RunoutDistanceInInches", "");
    auto entry = preparedEntry(session);
    const auto fromZero = entry->Get60FootPoint();
    ASSERT_TRUE(fromZero);
    prefs.section("Application")->SetValue("RunoutDistanceInInches", "12.00");
    // Recalculate rebuilds with the 12-inch rollout, which starts the clock later and so shortens
    // the time.
    entry->Recalculate();
    const auto fromOneFoot = entry->Get60FootPoint();
    ASSERT_TRUE(fromOneFoot);
    EXPECT_LT(fromOneFoot->time, fromZero->time);
    EXPECT_DOUBLE_EQ(fromOneFoot->distance, 60.0);
    const auto again = entry->Get60FootPoint();
    EXPECT_EQ(again->time, fromOneFoot->time);

    // A run that never reaches 60 feet completes its build without a 60-foot point.
    auto slow = preparedEntry(makeSession(FakeAccelData::FromLongG({0, 0.01, 0.01, 0.01})));
    // 0.01 g over four samples stays far short of 60 ft, yet the build still finishes and keeps
    // all four samples.
    EXPECT_FALSE(slow->Get60FootPoint());
    EXPECT_EQ(slow->GetSamples()->size(), 4u);
}

} // namespace
