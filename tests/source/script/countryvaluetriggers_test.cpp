/*
 * Evaluates conditions that compare a number of the scope's country with a threshold, and checks
 * the lines that describe them. The fixture gives kGer known values; later tests add industry,
 * units, lost provinces and sunk ships on top. The tables pair a threshold that just holds with
 * one that just fails, which pins the value and shows whether decimals of the threshold count.
 * Scopes holding only a province show that a missing country makes a condition false.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/economy/strategicwarfare.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/script/scriptworld.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

class CountryValueTriggersTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        ReadFromText(Country(kGer), "manpower = 40 dissent = 7 war_exhaustion = 3.5 national_unity = 60 neutrality = 20");
        CGoodsPool& pool = *Country(kGer).GetPool();
        // Adding the target minus the current amount sets each good to ten times its category
        // index. As the amounts differ, a condition that reads the wrong good gives a wrong
        // answer.
        for (int category = 0; category < kGoodsCount; ++category)
            pool.Add(category, CFixedPoint(category * 10) - pool.Get(category));
        // Takes money off its multiple of ten, to 19, so "money = 19" holds while 19.001 and 20
        // fail.
        pool.Add(kGoodsMoney, CFixedPoint(-1));
    }

};

TEST_F(CountryValueTriggersTest, EachNumberOfTheScopesCountryIsAtLeastTheValue)
{
    struct
    {
        const char* text;
        bool expected;
    } const cases[] = {
        {"manpower = 40", true},           {"manpower = 40.001", false},
        {"dissent = 7", true},             {"dissent = 7.5", false},
        {"war_exhaustion = 3.5", true},    {"war_exhaustion = 3.501", false},
        {"national_unity = 60", true},     {"national_unity = 61", false},
        {"neutrality = 20", true},         {"neutrality = 20.001", false},
        {"money = 19", true},              {"money = 19.001", false},
        {"money = 20", false},             {"crude_oil = 30", true},
        {"metal = 40", true},              {"metal = 41", false},
        {"energy = 50", true},             {"rare_materials = 60", true},
        {"supplies = 0", true},            {"supplies = 0.001", false},
        // Without a manpower ceiling there is no share, and the ceiling is 0.
        {"manpower_percentage = 0", false}, {"max_manpower = 0", true},
        {"max_manpower_greater_than = 0.001", false}, {"manpower = this", true},
    };
    // Equality is enough to hold, and 0.001 more already fails, as with manpower at 40 and 40.001.
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(kGer)), row.expected)
            << row.text;
    CEventScope provinceOnly(0);
    provinceOnly.SetProvince(kWestmark);
    // These thresholds are so low that a country with all numbers at zero would pass, so false
    // here comes from the missing country and not from the comparison.
    for (const char* text : {"manpower = 0", "money = -1000", "national_unity = 0", "max_manpower = 0"})
        EXPECT_FALSE(IsTrueIn(text, provinceOnly)) << text;
}

TEST_F(CountryValueTriggersTest, LinesShowTheValueInTheirForm)
{
    const std::string yellow = kColourNeutral;
    const std::string white = kColourEnd;
    // Plain numbers keep one decimal even when whole, so 3 is shown as "3.0".
    EXPECT_EQ(DescribeFirst("manpower = 2.5", false), LocalText("HAVE_MORE_MANPOWER_THAN") + yellow + "2.5" + white + "\n");
    EXPECT_EQ(DescribeFirst("war_exhaustion = 3", true), LocalText("WAR_EXHAUSTION_LESS_THAN") + yellow + "3.0" + white + "\n");
    EXPECT_EQ(DescribeFirst("max_manpower = 100", true),
              LocalText("HAVE_MORE_MANPOWER_THEN_MAXIMUM") + yellow + "100.0%" + white + "\n");
    // The share is multiplied by 100 for display, 0.5 becoming "50.0%", while the max_manpower
    // value above is already in percent and 100 stays "100.0%".
    EXPECT_EQ(DescribeFirst("manpower_percentage = 0.5", false),
              LocalText("HAVE_MORE_MANPOWERPERCENT_THAN") + yellow + "50.0%" + white + "\n");
    CInternationalizedText money = GetText(CSourceLocation(__FILE__, __LINE__), "MONEY_IS_NOT_TRIGGER");
    money.AddString("VALUE", CString::FromFixedPoint(CFixedPoint(150)));
    EXPECT_EQ(DescribeFirst("money = 150", true), money.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
}

TEST_F(CountryValueTriggersTest, StatisticsCountWholeUnitsAndImpactsKeepTheirDecimals)
{
    CCountry& germany = Country(kGer);
    // The condition counts the first figure, 99, and not the 120. The threshold loses its decimals
    // first, so 99.9 is compared as 99 and holds, while 100 fails.
    germany.SetIndustry(99, 120);
    auto* fleet = new CNavy();
    // Ships are counted one by one rather than by fleet: this single fleet makes 4, which meets
    // 4.9 cut to 4 but not 5. The wing below counts as 2 planes in the same way.
    AddSubUnits(*fleet, 4);
    germany.AddUnit(fleet);
    auto* wing = new CAir();
    AddSubUnits(*wing, 2);
    germany.AddUnit(wing);
    // A float holds 0.5 exactly, so the impact is exactly 0.5. Its threshold keeps its decimals,
    // which is why 0.501 fails.
    germany.GetStrategicWarfare().AddBombingImpact(CKovDate(1936, 1, 1), CFixedPoint(0.5f));
    struct
    {
        const char* text;
        bool expected;
    } const cases[] = {
        {"total_ic = 99.9", true},               {"total_ic = 100", false},
        {"total_amount_of_ships = 4.9", true},   {"total_amount_of_ships = 5", false},
        {"total_amount_of_planes = 2", true},    {"total_amount_of_planes = 3", false},
        {"strat_bomb_impact = 0.5", true},       {"strat_bomb_impact = 0.501", false},
        {"strat_convoy_impact = 0", true},       {"strat_allies_impact = 0.001", false},
        {"num_of_convoys = 0.5", true},          {"num_of_convoys = 1", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(kGer)), row.expected) << row.text;
    CInternationalizedText line = GetText(CSourceLocation(__FILE__, __LINE__), "TOTAL_IC_IS_ATLEAST_TRIGGER");
    // The line shows the threshold as it is compared, 99 and not 99.9.
    line.AddString("VALUE", "99");
    EXPECT_EQ(DescribeFirst("total_ic = 99.9", false), line.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
}

TEST_F(CountryValueTriggersTest, RevoltsAndLostCoresCountTheProvincesHeldByOthers)
{
    CCountry& germany = Country(kGer);
    // Two cores make each one worth half of the lost_national share.
    germany.AddCoreProvince(kWestmark);
    germany.AddCoreProvince(kNorthcape);
    EXPECT_TRUE(IsTrueIn("lost_national = 0 revolt_percentage = 0", CountryScope(kGer)));
    EXPECT_FALSE(IsTrueIn("lost_national = 0.001", CountryScope(kGer)));
    // One of two cores is now held by kReb, a share of 0.5. The same province is one of three for
    // revolt_percentage, and a third is 0.333 in thousandths, so 0.334 fails. num_of_revolts cuts
    // 1.9 to 1 and holds with one revolt.
    SetHolders(kWestmark, kGer, kReb);
    struct
    {
        const char* text;
        bool expected;
    } const cases[] = {
        {"lost_national = 0.5", true},        {"lost_national = 0.501", false},
        {"num_of_revolts = 1.9", true},       {"num_of_revolts = 2", false},
        {"revolt_percentage = 0.333", true},  {"revolt_percentage = 0.334", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(kGer)), row.expected) << row.text;
    // Even a threshold of 0 fails for kIta, so a share is not simply taken as 0 here.
    EXPECT_FALSE(IsTrueIn("revolt_percentage = 0", CountryScope(kIta)));
    // The fraction is shown as a percentage, 0.25 becoming "25.0", with the percent sign after the
    // end of the colour. The count below loses its decimals, 2.5 becoming "2".
    EXPECT_EQ(DescribeFirst("revolt_percentage = 0.25", false),
              LocalText("THE_NUMBER_OF_REVOLT_FRACTION_IS_MORE_THAN") + kColourNeutral + "25.0" + kColourEnd + "%\n");
    EXPECT_EQ(DescribeFirst("num_of_revolts = 2.5", true),
              LocalText("THEN_NUMBER_OF_REVOLTS_ARE_LESS_THAN") + kColourNeutral + "2" + kColourEnd + "\n");
}

TEST_F(CountryValueTriggersTest, SunkShipsCountByOwnerAndBySinkersOwner)
{
    // Sinkings are credited through this ship's owner, so it needs the tag of kGer before the
    // conditions are evaluated.
    auto sinker = std::make_unique<CShip>();
    sinker->SetOwnerTag(Tag(kGer));
    sinker->AssignNewID();
    for (int owner : {kIta, kIta, kGer}) {
        auto ship = std::make_unique<CShip>();
        ship->SetOwnerTag(Tag(owner));
        // Only the two ships of kIta get a sinker. The one of kGer counts as a loss for its owner
        // but as a success for nobody.
        if (owner == kIta)
            ship->SetSunkBy(sinker.get());
        // After release the unique_ptr no longer deletes the ship, which stays with the game
        // state.
        GetCurrentGameState().AddSunkShip(ship.release());
    }
    struct
    {
        int country;
        const char* text;
        bool expected;
    } const cases[] = {
        {kGer, "total_sunk_by_us = 2.9", true}, {kGer, "total_sunk_by_us = 3", false},
        {kGer, "total_of_ours_sunk = 1", true}, {kGer, "total_of_ours_sunk = 2", false},
        {kIta, "total_of_ours_sunk = 2", true}, {kIta, "total_sunk_by_us = 1", false},
        {kFra, "total_sunk_by_us = 0", true},   {kFra, "total_of_ours_sunk = 1", false},
        // Battles and bombing missions are counted by combat, none so far.
        {kGer, "total_sea_battles = 0.9", true}, {kGer, "total_sea_battles = 1", false},
        {kGer, "total_offensives = 0", true},    {kGer, "total_defensives = 1", false},
        {kGer, "total_we_bomb = 0", true},       {kGer, "total_we_bomb = 1", false},
    };
    // The loop above leaves kGer with 2 sunk and 1 lost, kIta with 0 sunk and 2 lost, and kFra
    // with none. Thresholds are cut to whole numbers, so 2.9 holds for the 2 ships and 3 fails.
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(row.country)), row.expected) << row.text;
    CEventScope provinceOnly(0);
    provinceOnly.SetProvince(kWestmark);
    EXPECT_FALSE(IsTrueIn("total_sunk_by_us = 0", provinceOnly));
    CInternationalizedText line = GetText(CSourceLocation(__FILE__, __LINE__), "TOTAL_SUNK_BY_US_IS_NOT_TRIGGER");
    // The description cuts the threshold as the comparison does, so 2.5 appears as "2".
    line.AddString("VALUE", "2");
    EXPECT_EQ(DescribeFirst("total_sunk_by_us = 2.5", true), line.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
}

} // namespace
