#include "import/AccelDelimitedImporter.h"
#include "import/NorthAndEastVelocityDelimitedImporter.h"
#include "import/SpeedAndHeadingDelimitedImporter.h"

#include "FakeColumnPopups.h"
#include "ImportFixtures.h"
#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

using Role = AccelDelimitedImporter::Role;

// An accelerometer strategy over a file of `columns` columns, with `shown` pop-ups from firstShown on.
struct AccelSetup {
    explicit AccelSetup(int32_t columns, int32_t shown = 5, int32_t firstShown = 0)
        : popups(strategy, shown, firstShown) {
        strategy.SetNumColumns(columns);
        strategy.LoadPrefs(section, popups, firstShown);
    }
    // The role list as SavePrefs stores it, read back from the section.
    DictionaryPtr saved() {
        strategy.SavePrefs(section);
        return section->Value("AccelerationPrefs").toDictionary();
    }

    DictionaryPtr section = Dictionary::Create();
    AccelDelimitedImporter strategy;
    FakeColumnPopups popups;
};

TEST(ColumnRoles, ChoosingARoleHeldByAnotherShownColumnExchangesThem) {
    AccelSetup setup(5);
    setup.popups.Choose(3, Role::RPM);
    setup.popups.Choose(1, Role::Time);
    setup.popups.Choose(3, Role::Time);
    EXPECT_EQ(setup.popups.Selected(), (std::vector<int32_t>{0, Role::RPM, 0, Role::Time, 0}));

    // A column without a role gives the role up to the chooser, and the other column is left with none.
    setup.popups.Choose(4, Role::Time);
    EXPECT_EQ(setup.popups.Selected(), (std::vector<int32_t>{0, Role::RPM, 0, 0, Role::Time}));

    // The empty entry clears that column only.
    setup.popups.Choose(1, 0);
    EXPECT_EQ(setup.popups.Selected(), (std::vector<int32_t>{0, 0, 0, 0, Role::Time}));
    const DictionaryPtr saved = setup.saved();
    EXPECT_EQ(saved->Keys(), QStringList({"TimeColumn"}));
    EXPECT_EQ(saved->Value("TimeColumn").toInt32(), 4);
}

TEST(ColumnRoles, ScrolledPopupsStandForLaterColumnsAndHiddenColumnsKeepTheirRoles) {
    AccelSetup setup(8, 3);
    setup.popups.Choose(0, Role::Time); // column 0
    setup.popups.ScrollTo(4);
    setup.popups.Choose(1, Role::Time); // column 5; column 0 is out of view and keeps Time too
    setup.popups.Choose(0, Role::RPM);  // column 4
    setup.popups.Choose(2, Role::RPM);  // column 6 takes RPM; column 4 gets column 6's none
    EXPECT_EQ(setup.popups.Selected(), (std::vector<int32_t>{0, Role::Time, Role::RPM}));

    // The rightmost of two columns with one role is kept.
    const DictionaryPtr saved = setup.saved();
    EXPECT_EQ(saved->Value("TimeColumn").toInt32(), 5);
    EXPECT_EQ(saved->Value("RPMColumn").toInt32(), 6);

    // Past the last column the pop-ups are hidden and show no role.
    setup.popups.ScrollTo(6);
    EXPECT_EQ(setup.popups.Visible(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(setup.popups.Selected(), (std::vector<int32_t>{Role::RPM, 0, 0}));
}

TEST(ColumnRoles, LoadPrefsRestoresRolesWithinTheFile) {
    AccelSetup setup(5);
    const DictionaryPtr columns = Dictionary::Create();
    columns->SetValue("TimeColumn", 7); // beyond the file
    columns->SetValue("RPMColumn", 2);
    columns->SetValue("MPHColumn", 2); // shares column 2; RPM comes first in the table
    columns->SetValue("LatAccelColumn", 0);
    setup.section->SetValue("AccelerationPrefs", columns);
    setup.strategy.LoadPrefs(setup.section, setup.popups, 0);
    EXPECT_EQ(setup.popups.Selected(), (std::vector<int32_t>{Role::LatAccel, 0, Role::RPM, 0, 0}));
    EXPECT_FALSE(setup.strategy.IsOKEnabled());

    // The column fields follow the stored numbers, also the one beyond the file, until the next save.
    const DelimitedText text = ImportFixtures::Parse("a,b,c,d,e,f,g,99\n");
    ImportSeries series;
    setup.strategy.ReadData(text, 0, series);
    EXPECT_EQ(series.times, std::vector<double>{99});
}

TEST(ColumnRoles, OldTopLevelKeysMoveToTheFirstStrategyThatLoads) {
    AccelSetup setup(5);
    setup.section->SetValue("TimeColumn", 2);
    setup.section->SetValue("FPSColumn", 1);
    setup.strategy.LoadPrefs(setup.section, setup.popups, 0);
    EXPECT_FALSE(setup.section->HasKey("TimeColumn"));
    EXPECT_EQ(setup.section->Value("AccelerationPrefs").toDictionary()->Value("TimeColumn").toInt32(), 2);
    EXPECT_EQ(setup.popups.Selected()[2], Role::Time);

    // The next strategy takes its own key only; a section that has its sub-dictionary keeps old keys.
    SpeedAndHeadingDelimitedImporter speed;
    FakeColumnPopups speedPopups(speed, 5);
    speed.SetNumColumns(5);
    speed.LoadPrefs(setup.section, speedPopups, 0);
    EXPECT_EQ(setup.section->Value("SpeedAndHeadingPrefs").toDictionary()->Keys(),
              QStringList({"FPSColumn"}));
    setup.section->SetValue("TimeColumn", 3);
    speed.LoadPrefs(setup.section, speedPopups, 0);
    EXPECT_TRUE(setup.section->HasKey("TimeColumn"));

    // Without old keys nothing is added.
    const DictionaryPtr fresh = Dictionary::Create();
    NorthAndEastVelocityDelimitedImporter velocity;
    FakeColumnPopups velocityPopups(velocity, 1);
    velocity.LoadPrefs(fresh, velocityPopups, 0);
    EXPECT_EQ(fresh->Count(), 0);
}

TEST(ColumnRoles, SavingNoRolesLeavesAnEmptySubDictionary) {
    AccelSetup setup(3);
    const DictionaryPtr saved = setup.saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Count(), 0);
}

TEST(ColumnRoles, NumColumnsKeepsAtLeastOneEntry) {
    AccelDelimitedImporter strategy;
    EXPECT_EQ(strategy.NumColumns(), 1);
    strategy.SetNumColumns(0);
    EXPECT_EQ(strategy.NumColumns(), 1);
    strategy.SetNumColumns(12);
    EXPECT_EQ(strategy.NumColumns(), 12);
}

struct OKCase {
    int kind; // 0 accelerometer, 1 speed and heading, 2 north and east
    std::vector<int32_t> roles;
    bool enabled;
};

void PrintTo(const OKCase& okCase, std::ostream* out) {
    *out << "kind " << okCase.kind << ", roles";
    for (const int32_t role : okCase.roles) {
        *out << ' ' << role;
    }
}

class OKRule : public ::testing::TestWithParam<OKCase> {};

TEST_P(OKRule, NeedsOneRoleOfEachGroup) {
    std::unique_ptr<ColumnRoleStrategy> strategies[] = {
        std::make_unique<AccelDelimitedImporter>(), std::make_unique<SpeedAndHeadingDelimitedImporter>(),
        std::make_unique<NorthAndEastVelocityDelimitedImporter>()};
    ColumnRoleStrategy& strategy = *strategies[GetParam().kind];
    const auto columns = static_cast<int32_t>(GetParam().roles.size());
    strategy.SetNumColumns(columns);
    FakeColumnPopups popups(strategy, columns);
    for (int32_t column = 0; column < columns; ++column) {
        popups.Choose(column, GetParam().roles[static_cast<size_t>(column)]);
    }
    EXPECT_EQ(strategy.IsOKEnabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, OKRule,
                         ::testing::Values(OKCase{0, {1, 4, 5}, true}, OKCase{0, {1, 2, 3, 4}, false},
                                           OKCase{0, {0, 4, 5}, false},
                                           // Time, Heading and either speed; RPM is never needed.
                                           OKCase{1, {1, 5, 3}, true}, OKCase{1, {1, 5, 4}, true},
                                           OKCase{1, {1, 3, 4}, false}, OKCase{1, {5, 3, 2}, false},
                                           // Time and one component of each direction, in any units.
                                           OKCase{2, {1, 5, 6}, true}, OKCase{2, {1, 4, 5}, false},
                                           OKCase{2, {7, 1, 4}, true}));

TEST(AccelDelimitedImporter, ReadsMappedColumnsAsTheyStand) {
    AccelSetup setup(5);
    setup.popups.Choose(0, Role::Time);
    setup.popups.Choose(1, Role::RPM);
    setup.popups.Choose(3, Role::LongAccel);
    setup.popups.Choose(4, Role::LatAccel);
    setup.strategy.SavePrefs(setup.section);
    const DelimitedText text = ImportFixtures::Parse("time,rpm,x,long,lat\n"
                                                     "0.1,812.9,x,-0.3,0.5\n"
                                                     "0.2,-3.7,x,0.25\n"
                                                     "0.3,1e12,x,abc,7\n");
    ImportSeries series;
    setup.strategy.ReadData(text, 1, series);
    EXPECT_EQ(series.times, (std::vector<double>{0.1, 0.2, 0.3}));
    // An RPM beyond any engine's reads as a bad cell, not as the largest whole number.
    EXPECT_EQ(series.rpms, (std::vector<int32_t>{812, -3, 0}));
    EXPECT_TRUE(series.mphs.empty());
    EXPECT_EQ(series.lateral, (std::vector<double>{0.5, 0.0, 7.0}));
    EXPECT_EQ(series.longitudinal, (std::vector<double>{-0.3, 0.25, 0.0}));

    ImportSeries none;
    setup.strategy.ReadData(text, 4, none);
    EXPECT_TRUE(none.times.empty());
}

} // namespace
