/*
 * Checks G_Over_Time_To_Velocity against worked values for three flag combinations, that a third
 * argument of 0 gives exactly zero, and that 88 ft/s and 60 mph convert both ways.
 */
#include "core/SpeedConversions.h"

#include <gtest/gtest.h>

using namespace SpeedConversions;

TEST(SpeedConversions, WorkedValues) {
    EXPECT_DOUBLE_EQ(G_Over_Time_To_Velocity(0.5, 0.7, 0.1, false, true), 1.93044);
    EXPECT_DOUBLE_EQ(G_Over_Time_To_Velocity(0.5, 0.7, 0.1, true, true), 1.1187777272727273);
    EXPECT_DOUBLE_EQ(G_Over_Time_To_Velocity(0.5, 0.7, 0.1, false, false), 2.25218);
    EXPECT_EQ(G_Over_Time_To_Velocity(0.5, 0.7, 0.0, false, true), 0.0);
    EXPECT_EQ(G_Over_Time_To_Velocity(0.5, 0.7, 0.0, true, true), 0.0);
    EXPECT_DOUBLE_EQ(FtPerSecToMPH(88), 60);
    EXPECT_DOUBLE_EQ(MPHToFtPerSec(60), 88);
}
