/*
 * Checks the text that DataViewEntry shows in each cell after its setters run, with no drawing or
 * layout involved. FormatsEachCell runs one table of setter, column and expected text, using a
 * fresh row for each case. It runs under a German default locale to show that the texts keep a
 * period as the decimal point, then restores the C locale.
 */
#include "table/DataViewColumnCodes.h"
#include "table/DataViewEntry.h"

#include "support/GTestPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace DataViewColumnCodes;

TEST(DataViewEntry, NewRowHoldsOnlyItsTitle) {
    const DataViewEntry row(QStringLiteral("Run 1"));
    // A new row has text only in its name cell. Every other cell is empty, including the marker
    // and dial columns.
    EXPECT_EQ(row.Value(kName), "Run 1");
    for (int32_t code : {kMark, kRotate, kTime, kAccel, kBehind, kSixtyFoot, kMaxRPM}) {
        EXPECT_EQ(row.Value(code), "") << code;
    }
}

TEST(DataViewEntry, FormatsEachCell) {
    // A default InfoPoint, passed for the maximums a case does not check.
    const InfoPoint none;
    // Each case sets one value and names the cell to read. With true, acceleration and cornering
    // show signed or short forms without words. A NaN acceleration reads 0.000, and times keep two
    // places, so 12.3449 gives 12.34.
    const struct {
        std::function<void(DataViewEntry&)> set;
        int32_t code;
        const char* expected;
    } cases[] = {
        {[](DataViewEntry& r) { r.SetAccel(0.25, false); }, kAccel, "0.250 accel"},
        {[](DataViewEntry& r) { r.SetAccel(-0.25, false); }, kAccel, "0.250 braking"},
        {[](DataViewEntry& r) { r.SetAccel(0, false); }, kAccel, "0.000"},
        {[](DataViewEntry& r) { r.SetAccel(std::nan(""), false); }, kAccel, "0.000"},
        {[](DataViewEntry& r) { r.SetAccel(0.25, true); }, kAccel, "+0.250"},
        {[](DataViewEntry& r) { r.SetAccel(-0.25, true); }, kAccel, "-0.250"},
        {[](DataViewEntry& r) { r.SetCornering(0.5, false); }, kCornering, "0.500 right"},
        {[](DataViewEntry& r) { r.SetCornering(-0.5, false); }, kCornering, "0.500 left"},
        {[](DataViewEntry& r) { r.SetCornering(0, false); }, kCornering, "straight"},
        {[](DataViewEntry& r) { r.SetCornering(0.5, true); }, kCornering, "0.500 R"},
        {[](DataViewEntry& r) { r.SetCornering(-0.5, true); }, kCornering, "0.500 L"},
        {[](DataViewEntry& r) { r.SetCornering(0, true); }, kCornering, "-------"},
        // The "Behind" cell adds half a thousandth to either sign.
        {[](DataViewEntry& r) { r.SetBehind(0.0004); }, kBehind, ""},
        {[](DataViewEntry& r) { r.SetBehind(-0.0004); }, kBehind, ""},
        {[](DataViewEntry& r) { r.SetBehind(0.0014); }, kBehind, "0.002"},
        {[](DataViewEntry& r) { r.SetBehind(1.2344); }, kBehind, "1.235"},
        {[](DataViewEntry& r) { r.SetBehind(0.0005); }, kBehind, "0.001"},
        {[](DataViewEntry& r) { r.SetBehind(-0.0014); }, kBehind, "-0.001"},
        {[](DataViewEntry& r) { r.SetSixtyFoot(2.1, 38.25); }, kSixtyFoot, "2.100/38.250 MPH"},
        {[](DataViewEntry& r) { r.SetRPM(0); }, kRPM, "0"},
        {[](DataViewEntry& r) { r.SetRPM(6500); }, kRPM, "6500"},
        {[](DataViewEntry& r) { r.SetTime(7); }, kTime, "7.00"},
        {[](DataViewEntry& r) { r.SetTime(12.3449); }, kTime, "12.34"},
        {[](DataViewEntry& r) { r.SetSegmentTime(3.456); }, kSegmentTime, "3.46"},
        {[](DataViewEntry& r) { r.SetSpeed(-1.5); }, kSpeed, "-1.500"},
        {[](DataViewEntry& r) { r.SetTotalG(1.0625); }, kTotalG, "1.063"},
        {[](DataViewEntry& r) { r.SetTitle(QStringLiteral("Renamed")); }, kName, "Renamed"},
        {[&](DataViewEntry& r) { r.SetMaximums(InfoPoint(12.5, 1.02), none, none, none, none); }, kMaxAccel,
         "1.020@12.50"},
        {[&](DataViewEntry& r) { r.SetMaximums(none, InfoPoint(1, 0.8), none, none, none); }, kMaxBraking,
         "0.800@1.00"},
        {[&](DataViewEntry& r) { r.SetMaximums(none, none, InfoPoint(2, 0.5), none, none); }, kMaxLeft,
         "0.500@2.00"},
        {[&](DataViewEntry& r) { r.SetMaximums(none, none, none, InfoPoint(3, 0.6), none); }, kMaxRight,
         "0.600@3.00"},
        {[&](DataViewEntry& r) { r.SetMaximums(none, none, none, none, InfoPoint(30.1, 6500)); }, kMaxRPM,
         "6500@30.10"},
    };
    // The texts are the program's own, whatever the user's number format.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A new row for each case, so an earlier setter cannot leak into a later case's text.
    for (const auto& c : cases) {
        DataViewEntry row(QStringLiteral("Run"));
        c.set(row);
        EXPECT_EQ(row.Value(c.code), c.expected);
    }
    // Sets the default locale back so that later tests in the same process format in the C locale.
    QLocale::setDefault(QLocale::c());
}

TEST(DataViewEntry, LastSetWinsAndSixtyFootClears) {
    DataViewEntry row(QStringLiteral("Run"));
    row.SetTime(1);
    row.SetTime(2);
    // A second SetTime replaces the first.
    EXPECT_EQ(row.Value(kTime), "2.00");
    row.SetSixtyFoot(2.1, 38.25);
    // Clearing after a set leaves the cell empty, as on a new row.
    row.ClearSixtyFoot();
    EXPECT_EQ(row.Value(kSixtyFoot), "");
}
