/*
 * Tests the per-sample record: its at-rest defaults, how InitAccels sets the g values and the
 * force angle, and that SetAccelData takes lateral before longitudinal. It also tests the tilt
 * correction, which one process-wide option turns on for every sample and which is applied when
 * the g values are read.
 */
#include "data/AccelDataEntryBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sample class that sets its g values as a reader's does.
class Sample : public AccelDataEntryBase {
public:
    Sample() = default;
    // InitAccels takes longitudinal, lateral and vertical g in that order, unlike SetAccelData.
    Sample(double longG, double latG, double vertG) { InitAccels(longG, latG, vertG); }
};

// Turns the force-angle option on for one test.
class ForceAngleOn {
public:
    // The option is static, so the destructor must turn it off again or later tests would read
    // corrected values.
    ForceAngleOn() { AccelDataEntryBase::SetUseForceAngle(true); }
    ~ForceAngleOn() { AccelDataEntryBase::SetUseForceAngle(false); }
};

} // namespace

TEST(AccelDataEntryBase, NewSampleIsAtRestWithIdleRPM) {
    const Sample sample;
    EXPECT_EQ(sample.RPM(), 750);
    EXPECT_EQ(sample.MPH(), 0.0);
    EXPECT_EQ(sample.LatG(), 0.0);
    EXPECT_EQ(sample.LongG(), 0.0);
    EXPECT_EQ(sample.VertG(), 0.0);
    EXPECT_EQ(sample.North(), 0.0);
    EXPECT_EQ(sample.East(), 0.0);
    EXPECT_EQ(sample.HeadingDeg(), 0.0);
}

TEST(AccelDataEntryBase, ForceAngleFollowsTheDirectionOfTheHorizontalG) {
    struct Case {
        double longG;
        double latG;
        double angle;
    };
    for (const Case& c : {
             // Straight ahead gives 0 and straight back π. Pure lateral g gives a quarter or
             // three-quarter turn by its sign, and no g at all gives 0.
             Case{0.5, 0.0, 0.0}, Case{-0.5, 0.0, 3.141592653589793}, Case{0.0, 0.3, 1.570796326794897},
             Case{0.0, -0.3, 4.71238898038469}, Case{0.0, 0.0, 0.0},
             Case{-0.5, 0.5, -0.7853981633974483}, // principal arc tangent, not 3 pi / 4
             Case{1e-10, 0.5, 1.570796326794897},  // a longitudinal g this small counts as zero
         }) {
        SCOPED_TRACE(testing::Message() << c.longG << ", " << c.latG);
        EXPECT_EQ(Sample(c.longG, c.latG, 1.0).ForceAngle(), c.angle);
    }
}

TEST(AccelDataEntryBase, SetAccelDataTakesLateralFirstAndKeepsTheForceAngle) {
    Sample sample(0.5, 0.0, 1.0);
    sample.SetAccelData(0.2, -0.4, 1.1);
    EXPECT_EQ(sample.LatG(), 0.2);
    EXPECT_EQ(sample.LongG(), -0.4);
    EXPECT_EQ(sample.VertG(), 1.1);
    // The angle is not recomputed from the new values, which would give a non-zero angle; it stays
    // the 0 from construction.
    EXPECT_EQ(sample.ForceAngle(), 0.0);
    // No filtering has run, so the unfiltered values equal the stored ones.
    EXPECT_EQ(sample.UnfilteredLatG(), sample.LatG());
    EXPECT_EQ(sample.UnfilteredLongG(), sample.LongG());
}

TEST(AccelDataEntryBase, SpeedAndRPMAreStored) {
    Sample sample;
    sample.SetMPH(42.5);
    sample.SetRPM(6100);
    EXPECT_EQ(sample.MPH(), 42.5);
    EXPECT_EQ(sample.RPM(), 6100);
}

TEST(AccelDataEntryBase, TiltCorrectionAppliesOnlyWhileTheOptionIsOn) {
    const Sample tilted(0.3, 0.0, 2.0);
    EXPECT_EQ(tilted.LongG(), 0.3);

    const ForceAngleOn option;
    // The sample was built before the option was on, yet its long g now reads 0.3 + 0.8660254…, so
    // the correction is applied on reading.
    EXPECT_DOUBLE_EQ(tilted.LongG(), 0.3 + 0.8660254037844386);
    EXPECT_DOUBLE_EQ(tilted.LatG(), 0.0);
    EXPECT_EQ(tilted.VertG(), 2.0);
    EXPECT_EQ(Sample(0.3, 0.2, 1.0).LongG(), 0.3) << "level device: no correction";
    // A vertical g between -1 and 1 has no real tilt angle; the correction stays finite.
    for (const double vertG : {0.0, 0.5, -0.5}) {
        EXPECT_TRUE(std::isfinite(Sample(0.3, 0.2, vertG).LongG())) << vertG;
    }
}
