#include "import/NorthAndEastVelocityDelimitedImporter.h"
#include "import/SpeedAndHeadingDelimitedImporter.h"

#include "FakeColumnPopups.h"
#include "ImportFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

namespace {

using Speed = SpeedAndHeadingDelimitedImporter::Role;
using Velocity = NorthAndEastVelocityDelimitedImporter::Role;

// The series a strategy reads from text with one role per column (0 for none), from row 0.
ImportSeries read(ColumnRoleStrategy& strategy, const QByteArray& text, const std::vector<int32_t>& roles) {
    const auto columns = static_cast<int32_t>(roles.size());
    strategy.SetNumColumns(columns);
    FakeColumnPopups popups(strategy, columns);
    for (int32_t column = 0; column < columns; ++column) {
        popups.Choose(column, roles[static_cast<size_t>(column)]);
    }
    strategy.SavePrefs(Dictionary::Create());
    ImportSeries series;
    strategy.ReadData(ImportFixtures::Parse(text), 0, series);
    return series;
}

ImportSeries readSpeed(const QByteArray& text, const std::vector<int32_t>& roles) {
    SpeedAndHeadingDelimitedImporter strategy;
    return read(strategy, text, roles);
}

ImportSeries readVelocity(const QByteArray& text, const std::vector<int32_t>& roles) {
    NorthAndEastVelocityDelimitedImporter strategy;
    return read(strategy, text, roles);
}

void expectFrom(const std::vector<double>& values, size_t first, double expected) {
    for (size_t i = first; i < values.size(); ++i) {
        EXPECT_NEAR(values[i], expected, 1e-4) << "row " << i;
    }
}

TEST(VelocityStrategies, SkidPadGivesItsCentripetalGInBothKinds) {
    // 60 ft/s on a radius of 200 ft: 0.5595 g to the right (clockwise), 0.5594 g as the sampled change.
    const QByteArray pad = ImportFixtures::SkidPad(60.0, 200.0, 300);
    const ImportSeries speed = readSpeed(pad, {Speed::Time, Speed::FPS, Speed::Heading});
    const ImportSeries velocity =
        readVelocity(pad, {Velocity::Time, 0, 0, Velocity::NorthFPS, Velocity::EastFPS});
    const double lateral = 60.0 * std::sin(0.03) * 10 / 32.174;
    for (const ImportSeries* series : {&speed, &velocity}) {
        ASSERT_EQ(series->lateral.size(), 300u);
        EXPECT_NEAR(series->lateral[0], 0.0, 1e-9); // no spike from a start in motion
        EXPECT_NEAR(series->longitudinal[0], 0.0, 1e-9);
        expectFrom(series->lateral, 1, lateral);
        expectFrom(series->longitudinal, 1, 60.0 * (std::cos(0.03) - 1) * 10 / 32.174);
        expectFrom(series->mphs, 0, 60.0 * 3600 / 5280);
    }
    EXPECT_NEAR(lateral, 60.0 * 60.0 / (200 * 32.174), 2e-4);
}

TEST(SpeedAndHeading, WorkedExamples) {
    // Speeding up by 3.2174 ft/s per tenth of a second is 1 g.
    const ImportSeries faster =
        readSpeed(ImportFixtures::Rows(
                      5, 10, [](double t) { return QByteArray::number(10 + 32.174 * t, 'g', 12) + ",0.7"; }),
                  {Speed::Time, Speed::FPS, Speed::Heading});
    expectFrom(faster.lateral, 0, 0.0);
    expectFrom(faster.longitudinal, 1, 1.0);

    // 50 ft/s turning by 0.1 rad a row.
    const ImportSeries turning = readSpeed(
        ImportFixtures::Rows(5, 10, [](double t) { return "50," + QByteArray::number(t, 'g', 12); }),
        {Speed::Time, Speed::FPS, Speed::Heading});
    expectFrom(turning.lateral, 1, 1.5515);
    expectFrom(turning.longitudinal, 1, -0.0776);

    // A negative speed is travel the other way, and the next change is measured against that direction.
    const ImportSeries reversing =
        readSpeed("0,-10,0\n0.1,-10,0\n0.2,10,3.14159265358979\n", {Speed::Time, Speed::FPS, Speed::Heading});
    expectFrom(reversing.lateral, 0, 0.0);
    expectFrom(reversing.longitudinal, 0, 0.0);
}

TEST(SpeedAndHeading, MphSeriesHoldsTheFilesSpeedInEitherUnit) {
    const ImportSeries fps = readSpeed("0,88,0\n0.1,88,0\n", {Speed::Time, Speed::FPS, Speed::Heading});
    EXPECT_EQ(fps.mphs.size(), 2u);
    expectFrom(fps.mphs, 0, 60.0);

    const ImportSeries mph =
        readSpeed("0,0,0,2000\n0.1,60,0,3499.9\n", {Speed::Time, Speed::MPH, Speed::Heading, Speed::RPM});
    EXPECT_EQ(mph.mphs, (std::vector<double>{0, 60}));
    EXPECT_EQ(mph.rpms, (std::vector<int32_t>{2000, 3499}));
    // From rest to 88 ft/s in a tenth of a second.
    EXPECT_NEAR(mph.longitudinal[1], 88 * 10 / 32.174, 1e-9);
}

TEST(NorthAndEastVelocity, WorkedExamples) {
    // Moving off north from rest: first motion is straight-line acceleration.
    const ImportSeries north = readVelocity("0,0,0\n0.1,1,0\n0.2,2,0\n0.3,3,0\n",
                                            {Velocity::Time, Velocity::NorthFPS, Velocity::EastFPS});
    expectFrom(north.lateral, 0, 0.0);
    EXPECT_NEAR(north.longitudinal[0], 0.0, 1e-12);
    expectFrom(north.longitudinal, 1, 0.3108);
    EXPECT_NEAR(north.mphs[1], 0.6818, 1e-4);

    // A small north component changing sign while driving east is a small turn, not a reversal.
    const ImportSeries east =
        readVelocity("0,1,30\n0.1,-1,30\n", {Velocity::Time, Velocity::NorthFPS, Velocity::EastFPS});
    EXPECT_NEAR(east.lateral[1], 0.6213, 1e-4);
    EXPECT_NEAR(east.longitudinal[1], -0.0207, 1e-4);

    // Due south at constant speed.
    const ImportSeries south = readVelocity("0,-20,0\n0.1,-20,0\n0.2,-20,0\n",
                                            {Velocity::Time, Velocity::NorthFPS, Velocity::EastFPS});
    expectFrom(south.lateral, 0, 0.0);
    expectFrom(south.longitudinal, 0, 0.0);
}

TEST(NorthAndEastVelocity, AStopKeepsTheHeadingAndTheRestartIsMeasuredAgainstIt) {
    const ImportSeries series = readVelocity("0,10,0\n0.1,0,0\n0.2,0,0\n0.3,0,10\n",
                                             {Velocity::Time, Velocity::NorthFPS, Velocity::EastFPS});
    EXPECT_NEAR(series.longitudinal[1], -10 * 10 / 32.174, 1e-9); // stopping
    EXPECT_NEAR(series.longitudinal[2], 0.0, 1e-12);
    // Moving off east after heading north: the change lies across the old direction.
    EXPECT_NEAR(series.lateral[3], 10 * 10 / 32.174, 1e-9);
    EXPECT_NEAR(series.longitudinal[3], 0.0, 1e-9);
}

TEST(NorthAndEastVelocity, UnitsAndSpeedColumn) {
    // Both north roles: the ft/s column is read. The MPH column fills the speed series; g come from the
    // components.
    const ImportSeries series = readVelocity(
        "0,88,60,0,77\n0.1,88,60,0,77\n",
        {Velocity::Time, Velocity::NorthFPS, Velocity::NorthMPH, Velocity::EastMPH, Velocity::MPH});
    EXPECT_EQ(series.mphs, (std::vector<double>{77, 77}));
    expectFrom(series.longitudinal, 0, 0.0);
    EXPECT_TRUE(series.rpms.empty());
}

TEST(VelocityStrategies, HugeOrUndefinedNumbersFinishAndStayFinite) {
    const QByteArray text = "0,1e300,1e20,1e308\n0.1,inf,-1e300,nan\n0.2,5,1e999,7\n";
    auto run = [&text] {
        std::vector<double> values;
        for (const ImportSeries& series :
             {readSpeed(text, {Speed::Time, Speed::FPS, Speed::Heading}),
              readVelocity(text, {Velocity::Time, Velocity::NorthFPS, Velocity::EastFPS, Velocity::RPM})}) {
            values.insert(values.end(), series.lateral.begin(), series.lateral.end());
            values.insert(values.end(), series.longitudinal.begin(), series.longitudinal.end());
            values.insert(values.end(), series.mphs.begin(), series.mphs.end());
        }
        return values;
    };
    auto result = std::async(std::launch::async, run);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the import hangs";
    const std::vector<double> values = result.get();
    EXPECT_EQ(values.size(), 18u);
    for (const double value : values) {
        EXPECT_TRUE(std::isfinite(value)) << value;
    }
}

} // namespace

namespace {

TEST(VelocityStrategies, ARowAfterAGapSpreadsItsChangeOverTheSamplesBetween) {
    // Speeding up north at 10 ft/s per second, rows 0.1 s apart but for one gap of a whole second (lost
    // rows): the same 10 / 32.174 g on every row, the gap's included.
    const QByteArray text = "0,0,0,0\n0.1,1,1,0\n0.2,2,2,0\n1.2,12,12,0\n1.3,13,13,0\n";
    const ImportSeries speed = readSpeed(text, {Speed::Time, 0, Speed::FPS, Speed::Heading});
    const ImportSeries velocity =
        readVelocity(text, {Velocity::Time, 0, Velocity::NorthFPS, Velocity::EastFPS});
    for (const ImportSeries* series : {&speed, &velocity}) {
        ASSERT_EQ(series->longitudinal.size(), 5u);
        expectFrom(series->longitudinal, 1, 10 / 32.174);
        expectFrom(series->lateral, 0, 0.0);
    }
}

} // namespace
