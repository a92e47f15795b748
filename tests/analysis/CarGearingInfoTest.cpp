/*
 * Tests the car gearing records: the four presets, speed in a given gear, when a record is valid,
 * the 16-character identifiers each record gets, and the round trip through the dictionary form,
 * including gaps in the ratios and dictionaries with missing or wrongly typed keys.
 */
#include "analysis/CarGearingInfo.h"
#include "platform/RuntimeException.h"
#include "platform/Value.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CarGearingInfo, PresetSpeedsInGear) {
    const auto cars = CarGearingInfo::Defaults();
    ASSERT_EQ(cars.size(), 4u);
    const CarGearingInfo& car = *cars[0];
    EXPECT_EQ(car.name, "2003-2008 Nissan 350Z 6MT-245/35-18");
    // Gears are numbered from 1.
    EXPECT_NEAR(car.MPHInGear(3000, 6), 78.639, 0.0005);
    EXPECT_NEAR(car.MPHInGear(7000, 1), 38.401, 0.0005);
    EXPECT_NEAR(car.tireWheelDiameter + 2 * car.tireWidth * car.tireAspect / 2540, 24.752, 0.0005);
    // Gear 0 and a gear past the last ratio give speed 0 rather than failing.
    EXPECT_EQ(car.MPHInGear(3000, 0), 0.0);
    EXPECT_EQ(car.MPHInGear(3000, 7), 0.0);

    const char* names[] = {"2003-2008 Nissan 350Z 6MT-275/35-18", "2003-2008 Nissan 350Z 6MT-285/30-18",
                           "2003-2008 Nissan 350Z 6MT-295/30-18"};
    // The later presets differ only in their tyres and share the first preset's ratios.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(cars[i]->name, names[i - 1]);
        EXPECT_EQ(cars[i]->gearRatios, cars[0]->gearRatios);
    }
}

TEST(CarGearingInfo, Validity) {
    for (const auto& preset : CarGearingInfo::Defaults()) {
        EXPECT_TRUE(preset->isValid()) << preset->name.toStdString();
    }
    // A record with only a name has no ratios and is invalid.
    EXPECT_FALSE(CarGearingInfo("Bare").isValid());
    CarGearingInfo withZeroRatio(*CarGearingInfo::Defaults()[0], "Broken");
    withZeroRatio.gearRatios[2] = 0.0;
    EXPECT_FALSE(withZeroRatio.isValid());
    CarGearingInfo negative(*CarGearingInfo::Defaults()[0], "Negative");
    negative.finalDrive = -3.5;
    // Only zero ratios make a record invalid. A negative final drive still counts as valid.
    EXPECT_TRUE(negative.isValid());
}

TEST(CarGearingInfo, IdentifiersAreNewForEveryRecord) {
    std::set<QString> ids;
    for (int round = 0; round < 2; ++round) {
        for (const auto& car : CarGearingInfo::Defaults()) {
            EXPECT_EQ(car->uniqueID().size(), 16);
            ids.insert(car->uniqueID());
        }
    }
    // Each call to Defaults makes new records, so two rounds give eight distinct identifiers.
    EXPECT_EQ(ids.size(), 8u);

    const auto source = CarGearingInfo::Defaults()[1];
    // Copying under a new name gives a fresh identifier and a separate ratio vector, so changing
    // the copy leaves the source as it was.
    CarGearingInfo copy(*source, "Mine");
    EXPECT_NE(copy.uniqueID(), source->uniqueID());
    EXPECT_EQ(copy.gearRatios, source->gearRatios);
    copy.gearRatios[0] = 9.0;
    EXPECT_EQ(source->gearRatios[0], 3.794);
}

TEST(CarGearingInfo, DictionaryFormRoundTrip) {
    const auto preset = CarGearingInfo::Defaults()[0];
    CarGearingInfo car(*preset, "Track car");
    car.tireWidth = 245.6;
    const CarGearingInfo back(*car.AsDictionary());
    EXPECT_EQ(back.name, "Track car");
    // Unlike a copy, a dictionary round trip keeps the identifier.
    EXPECT_EQ(back.uniqueID(), car.uniqueID());
    EXPECT_EQ(back.gearRatios, car.gearRatios);
    EXPECT_EQ(back.finalDrive, 3.538);
    EXPECT_EQ(back.tireWheelDiameter, 18.0);
    // The width is truncated: 245.6 comes back as 245.
    EXPECT_EQ(back.tireWidth, 245.0); // whole numbers in the dictionary form
    EXPECT_EQ(back.tireAspect, 35.0);
    EXPECT_TRUE(back.isValid());
}

TEST(CarGearingInfo, ZeroRatiosKeepTheirPositionsButReadBackShort) {
    CarGearingInfo car("Gaps");
    car.gearRatios = {3.5, 0.0, 1.2};
    const DictionaryPtr dictionary = car.AsDictionary();
    EXPECT_EQ(dictionary->Keys(), QStringList({"name", "id", "gear"}));
    const DictionaryPtr gears = dictionary->Value("gear").toDictionary();
    ASSERT_TRUE(gears);
    // Gear keys count from 1, and a zero ratio gets no key. Reading back yields {3.5, 0.0}, so the
    // ratio after the gap is lost.
    EXPECT_EQ(gears->Keys(), QStringList({"1", "3"}));
    EXPECT_EQ(CarGearingInfo(*dictionary).gearRatios, (std::vector<double>{3.5, 0.0}));

    // A record with no ratios writes no gear key at all.
    EXPECT_EQ(CarGearingInfo("Plain").AsDictionary()->Keys(), QStringList({"name", "id"}));
}

TEST(CarGearingInfo, MalformedDictionaries) {
    const DictionaryPtr noName = Dictionary::Create();
    noName->SetValue("id", "X");
    // A missing name throws. A gear value that is not a dictionary throws as nil.
    EXPECT_THROW(CarGearingInfo{*noName}, KeyNotFoundException);

    const DictionaryPtr badGear = Dictionary::Create();
    badGear->SetValue("name", "Odd");
    badGear->SetValue("gear", 3.5);
    EXPECT_THROW(CarGearingInfo{*badGear}, NilObjectException);

    const DictionaryPtr noId = Dictionary::Create();
    noId->SetValue("name", "Fresh");
    // A missing id is replaced by a fresh 16-character one.
    EXPECT_EQ(CarGearingInfo(*noId).uniqueID().size(), 16);
}

} // namespace
