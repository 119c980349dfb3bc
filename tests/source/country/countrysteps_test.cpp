/*
 * Runs a country's hourly and monthly steps, and the setters they rest on, against a sample game
 * held in one global state. The short tests begin from the fixture's new game, put a country into
 * a known condition and call a single step by hand. The longer ones call m_game.SetUp(1936), let
 * the clock run to a date, save, load and launch again, and compare the loaded game with what was
 * recorded before. Anything to be compared must therefore be read before the load, because the
 * state is replaced under the same references.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/ideology.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/staticmodifier.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

// An unknown tag is looked up as index 0, so a mistyped one hands the test the null country
// instead of stopping it.
CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// Every technology level the country holds, by technology index.
std::vector<int> LevelsOf(const CCountry& country)
{
    std::vector<int> levels;
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    // The order is the database's own, so two results can be compared entry by entry, and an
    // entry's position leads back to its technology.
    for (int index = 0; index < technologies.GetNumberOfTechnologies(); ++index)
        levels.push_back(country.GetTechnologyStatus().GetLevel(*technologies.GetTechnology(index)));
    return levels;
}

// One more level in any technology raises the sum by one, which lets a test count the levels
// granted without knowing which they were.
int SumOf(const std::vector<int>& levels)
{
    int sum = 0;
    for (int level : levels)
        sum += level;
    return sum;
}

// Over every country with land: manpower, neutrality, the relation values,
// the parties' popularity and war exhaustion, one list each.
std::vector<std::vector<CFixedPoint>> MonthlyValues(const CCurrentGameState& state)
{
    // The order of the five lists is fixed: the last test names them by position in its failure
    // messages.
    std::vector<std::vector<CFixedPoint>> values(5);
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    // Index 0 is the null country, which has no values worth following.
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        CCountry* country = state.GetCountryByIndex(index);
        if (country == nullptr || !country->Exists())
            continue;
        values[0].push_back(country->GetManpower());
        values[1].push_back(country->GetNeutrality());
        for (int other = 1; other < state.GetNumCountries(); ++other) {
            // A pair without a relation adds nothing, so a relation that appears or vanishes
            // changes the list's length and also shows as a difference.
            if (const CDiplomacyStatus* status = country->GetRelation(CCountryTag::GetTagOfIndex(other)))
                values[2].push_back(status->GetValue());
        }
        for (int ideology = 0; ideology < ideologies.GetCount(); ++ideology)
            values[3].push_back(country->AccessIdeologyPopularity().GetValue(*ideologies.GetByIndex(ideology)));
        values[4].push_back(country->GetWarExhaustion());
    }
    return values;
}

// Gives each test a freshly started game. The state is reached through the global accessor, so
// m_game, State() and the Country helper all work on the same game. Tests that run the clock first
// call m_game.SetUp(1936), which also grants the starting research that the fixture's own start
// leaves out.
class CountryStepsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        // The base must prepare the sample files first, since the new game is started on top of
        // them.
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    CCurrentGameState& State() { return GetCurrentGameState(); }

    CHeadlessGame m_game;
};

TEST_F(CountryStepsTest, RangedChangesKeepTheirRanges)
{
    CCountry& country = Country("SWI");
    const int provinces = State().GetNumProvinces();
    // Province ids run from 0 to the number of provinces minus one, so the count itself is the
    // first id out of range. Such an id ends up as 0, no capital, for both the true and the acting
    // one.
    for (int id : {provinces, provinces + 5, -1}) {
        country.SetCapital(id, false);
        country.SetActingCapitalId(id);
        EXPECT_EQ(country.GetTrueCapital(), 0) << id;
        EXPECT_EQ(country.GetCapital(), 0) << id;
    }
    // Unity stays within 1 to 100: 99 + 5 stops at 100, and 100 - 500 stops at 1, not at 0.
    country.SetNationalUnity(CFixedPoint(99));
    country.ChangeNationalUnity(CFixedPoint(5));
    EXPECT_EQ(country.GetNationalUnity(), CFixedPoint(100));
    country.ChangeNationalUnity(CFixedPoint(-500));
    EXPECT_EQ(country.GetNationalUnity(), CFixedPoint(1));
    // Neutrality has its floor at zero: 3 - 5 gives 0. The change still writes one history entry
    // although part of it was cut off.
    ReadFromText(country, "neutrality = 3");
    const int entries = country.GetHistory().GetEntryCount();
    country.ChangeNeutrality(CFixedPoint(-5), true);
    EXPECT_EQ(country.GetNeutrality(), CFixedPoint());
    EXPECT_EQ(country.GetHistory().GetEntryCount(), entries + 1);
}

TEST_F(CountryStepsTest, FogOfWarIsLiftedUntilItsEndDateAndRenewed)
{
    CCountry& germany = Country("GER");
    const CCountryTag poland = LookupCountryTag("POL");
    // The second call replaces the first one's end date and does not add to it. Were the months
    // summed to three, the fog would still be lifted at the check two months on.
    germany.RemoveFogOfWarFor(poland, 1);
    germany.RemoveFogOfWarFor(poland, 2);
    EXPECT_TRUE(germany.HasFogOfWarRemovedFor(poland.GetIndex()));
    CKovDate end = State().GetDate();
    end.AddMonths(2);
    State().SetDate(end);
    EXPECT_FALSE(germany.HasFogOfWarRemovedFor(poland.GetIndex())) << "false on the end date";
    // The answer was already false by date alone; clearing the lapsed entry must not turn it back.
    germany.UpdateRemoveFow();
    EXPECT_FALSE(germany.HasFogOfWarRemovedFor(poland.GetIndex()));
    // The largest 32-bit int: added to the current date unchecked, this many months would overflow
    // and could put the end in the past.
    germany.RemoveFogOfWarFor(poland, 2147483647);
    EXPECT_TRUE(germany.HasFogOfWarRemovedFor(poland.GetIndex())) << "a huge count stops at the last hour";
}

// Slovakia holds no province in 1936; the rebels hold Connacht.
TEST_F(CountryStepsTest, WithoutProvincesCeilingAndLeadershipAreOne)
{
    CCountry& slovakia = Country("SLO");
    slovakia.UpdateGlobalModifier();
    slovakia.UpdateMaxManpower();
    slovakia.UpdateTotalLeadership();
    // The floor is one and not zero, even with no province to contribute anything.
    EXPECT_EQ(slovakia.GetMaxManpower(), CFixedPoint(1));
    EXPECT_EQ(slovakia.GetTotalLeadership(), CFixedPoint(1));
}

// Follows the grant through three budgets: none for the rebels, a sliver for Switzerland and a
// full one for Germany. The budget comes from the leadership of the core provinces, so the Swiss
// case can set it exactly by writing to those provinces.
TEST_F(CountryStepsTest, TheStartingResearchIsPaidFromTheCoresLeadership)
{
    CCountry& rebels = Country("REB");
    const std::vector<int> rebelLevels = LevelsOf(rebels);
    rebels.GrantStartingResearch();
    EXPECT_EQ(LevelsOf(rebels), rebelLevels) << "no cores, no budget";

    CCountry& swiss = Country("SWI");
    ASSERT_FALSE(swiss.GetCoreProvinces().IsEmpty());
    // Emptying all the cores first leaves the 0.1 given to the head core as the whole budget. That
    // is too little for one level but more than nothing, so exactly one level is bought: the
    // budget is tested before a grant, not against its price.
    for (const auto* node = swiss.GetCoreProvinces().GetHead(); node; node = node->next)
        State().GetProvince(node->value)->SetLeadership(CFixedPoint(), false);
    State().GetProvince(swiss.GetCoreProvinces().GetHeadData())->SetLeadership(CFixedPoint(0.1f), false);
    const int swissLevels = SumOf(LevelsOf(swiss));
    swiss.GrantStartingResearch();
    EXPECT_EQ(SumOf(LevelsOf(swiss)), swissLevels + 1) << "the level that overdraws the budget is still granted";

    CCountry& germany = Country("GER");
    const std::vector<int> before = LevelsOf(germany);
    germany.GrantStartingResearch();
    const std::vector<int> after = LevelsOf(germany);
    // More than one level shows that the grant goes on while budget is left, which the Swiss case
    // cannot show.
    EXPECT_GT(SumOf(after), SumOf(before) + 1);
    // The grant may reach one year past the start date, but no further.
    const int latestYear = State().GetDate().GetYear() + 1;
    for (size_t index = 0; index < after.size(); ++index) {
        const CTechnology& technology = *GetTechnologyDataBase().GetTechnology(static_cast<int>(index));
        // The limits below bind the grant, so technologies it left alone are not held to them.
        if (after[index] == before[index])
            continue;
        // Levels are counted from 1 but their years from 0, so a technology now at level 3 is
        // judged by the year at position 2.
        EXPECT_LE(CTechnologyStatus::GetYear(technology, after[index] - 1), latestYear) << technology.GetKey();
        if (technology.IsOneLevelOnly()) {
            EXPECT_EQ(after[index], 1) << technology.GetKey();
        }
    }
}

// Each active army brigade counts three, so three give 9. The fleet's two sub-units add nothing to
// that figure but do enter the sub-unit count, 3 + 2 = 5. The exact totals rely on Switzerland
// starting without units of its own.
TEST_F(CountryStepsTest, ThreeActiveBrigadesAddNine)
{
    CCountry& country = Country("SWI");
    auto* division = new CArmy();
    division->SetOwner(country.GetCountryTag());
    AddSubUnits(*division, 3);
    country.AddUnit(division);
    auto* fleet = new CNavy();
    fleet->SetOwner(country.GetCountryTag());
    AddSubUnits(*fleet, 2);
    country.AddUnit(fleet);
    country.UpdateUnitTotals();
    EXPECT_EQ(country.GetActiveBrigades(), 9);
    EXPECT_EQ(country.GetSubUnitCount(), CFixedPoint(5));
}

// Reserves count only while the country mobilises; every sub-unit, in an
// army or not, asks for its type's officers.
TEST_F(CountryStepsTest, UnitTotalsCountReservesAndOfficers)
{
    CCountry& country = Country("SWI");
    const CSubUnitDefinition brigade = MakeSubUnitType({{kStatOfficers, 100.0f}});
    const CSubUnitDefinition ship = MakeSubUnitType({{kStatOfficers, 40.5f}}, "test_ship");
    auto* division = new CArmy();
    division->SetOwner(country.GetCountryTag());
    AddSubUnitOf(*division, brigade);
    AddSubUnitOf(*division, brigade).SetReserve(true);
    AddSubUnitOf(*division, brigade).SetReserve(true);
    country.AddUnit(division);
    auto* fleet = new CNavy();
    fleet->SetOwner(country.GetCountryTag());
    AddSubUnitOf(*fleet, ship);
    country.AddUnit(fleet);
    // Adding the difference sets the officers to 170.25 whatever the country began with. The need
    // is 3 * 100 + 40.5 = 340.5, so the ratio is exactly 0.5.
    country.AddOfficers(CFixedPoint(170.25f) - country.GetOfficers());
    struct Case {
        bool mobilised;
        int activeBrigades;
    };
    // Unmobilised, the one regular brigade counts 1 * 3 = 3; mobilised, the two reserves join it
    // for 3 * 3 = 9. The officer ratio and the count of 4 sub-units stay the same in both cases,
    // because reserves are always part of those.
    for (const Case& test : {Case{false, 3}, Case{true, 9}}) {
        country.SetMobilized(test.mobilised);
        country.UpdateUnitTotals();
        EXPECT_EQ(country.GetActiveBrigades(), test.activeBrigades) << test.mobilised;
        EXPECT_EQ(country.GetOfficerRatio(), CFixedPoint(0.5f));
        EXPECT_EQ(country.GetSubUnitCount(), CFixedPoint(4));
    }
}

// An AI country's empty army goes within the hour, even as the walk stands
// on it; its empty fleet and a player's empty army stay.
TEST_F(CountryStepsTest, TheHourlyStepDeletesOnlyTheAIsEmptyArmies)
{
    for (const char* tag : {"SWI", "LUX"}) {
        CCountry& country = Country(tag);
        // The order matters: the empty army comes first, so the walk has to get past a node
        // deleted under it, and the empty fleet right behind it shows whether it did so without
        // deleting too much.
        for (CUnit* unit : {static_cast<CUnit*>(new CArmy()), static_cast<CUnit*>(new CNavy()),
                            static_cast<CUnit*>(new CArmy())}) {
            unit->SetOwner(country.GetCountryTag());
            country.AddUnit(unit);
        }
        // The tail is the second army; with a sub-unit in it, it must survive in both countries.
        AddSubUnits(*country.GetUnits().GetTail()->value, 1);
    }
    // Has to come before the hourly step, which spares the empty army because of this controller.
    State().SetController(LookupCountryTag("LUX"), CGameState::kLocalController);
    Country("SWI").HourlyUpdate();
    Country("LUX").HourlyUpdate();
    // Of army, fleet and army the first is gone, which leaves two with the fleet at the head.
    EXPECT_EQ(Country("SWI").GetUnits().GetSize(), 2);
    EXPECT_TRUE(Country("SWI").GetUnits().GetHead()->value->IsNavy());
    EXPECT_EQ(Country("LUX").GetUnits().GetSize(), 3);
}

// A country's index spreads the strategy work over the hours of a day and the days of a month. The
// hour is the index modulo 24: 30 mod 24 = 6. The day is the index modulo the month's length,
// counted from zero: 40 mod 31 = 9 is the 10th of January. February has 28 days even in 1936, as a
// length of 29 would give the 12th and not the 13th.
TEST_F(CountryStepsTest, EachCountryHasItsStrategyHourAndDay)
{
    const CCountryTag thirty("XXX", 30);
    const CCountryTag forty("YYY", 40);
    CCountry first(thirty);
    CCountry second(forty);
    EXPECT_TRUE(first.IsStrategyHour(CKovDate(1936, 5, 3, 6)));
    EXPECT_FALSE(first.IsStrategyHour(CKovDate(1936, 5, 3, 7)));
    EXPECT_TRUE(second.IsStrategyDay(CKovDate(1936, 1, 10)));
    EXPECT_FALSE(second.IsStrategyDay(CKovDate(1936, 1, 9)));
    EXPECT_TRUE(second.IsStrategyDay(CKovDate(1936, 2, 13))) << "40 mod 28 is day 12 of February";
}

// At peace the month moves the whole war exhaustion over to neutrality, 50 + 4 = 54, and leaves
// zero behind. Manpower grows from nothing up to its ceiling at most.
TEST_F(CountryStepsTest, TheMonthGrowsManpowerAndTurnsPeacefulExhaustionIntoNeutrality)
{
    CCountry& country = Country("SWI");
    ReadFromText(country, "neutrality = 50 war_exhaustion = 4 manpower = 0");
    country.MonthlyUpdate();
    EXPECT_GT(country.GetManpower(), CFixedPoint());
    EXPECT_LE(country.GetManpower(), country.GetMaxManpower());
    EXPECT_EQ(country.GetWarExhaustion(), CFixedPoint());
    EXPECT_EQ(country.GetNeutrality(), CFixedPoint(54));

    // The ceiling limits growth alone: a stock 7 above it neither grows nor is trimmed back.
    const CFixedPoint above = country.GetMaxManpower() + CFixedPoint(7);
    country.SetManpower(above);
    country.MonthlyUpdate();
    EXPECT_EQ(country.GetManpower(), above) << "never cut";

    // The rebels lose their exhaustion like the others but get no neutrality for it, so 10 stays
    // 10.
    CCountry& rebels = Country("REB");
    ReadFromText(rebels, "war_exhaustion = 4 neutrality = 10");
    rebels.MonthlyUpdate();
    EXPECT_EQ(rebels.GetWarExhaustion(), CFixedPoint());
    EXPECT_EQ(rebels.GetNeutrality(), CFixedPoint(10));
}

TEST_F(CountryStepsTest, APartyWhoseResultIsNegativeKeepsItsPopularity)
{
    CCountry& country = Country("SWI");
    const CIdeology& ideology = *GetIdeologyDataBase().GetByIndex(1);
    // With popularity and organisation both at zero there is no room for a loss, so any negative
    // result would show at once. It is checked after each of twelve rounds, since a later round
    // could hide an earlier dip.
    country.AccessIdeologyPopularity().SetValue(ideology, CFixedPoint(), kCauseHistory);
    country.AccessIdeologyOrganization().SetValue(ideology, CFixedPoint(), kCauseHistory);
    for (int month = 0; month < 12; ++month) {
        country.UpdatePartyPopularity();
        EXPECT_GE(country.AccessIdeologyPopularity().GetValue(ideology), CFixedPoint());
    }
}

TEST_F(CountryStepsTest, TriggeredModifiersComeAndGoWithTheirConditions)
{
    CCountry& germany = Country("GER");
    germany.UpdateTriggeredModifiers();
    const int active = germany.GetTriggeredModifiers().GetSize();
    EXPECT_GT(active, 0) << "the sample's continental hegemony holds for Germany";
    // With nothing changed in between, a second look must find the modifiers already there and add
    // none again.
    germany.UpdateTriggeredModifiers();
    EXPECT_EQ(germany.GetTriggeredModifiers().GetSize(), active) << "none twice";
    germany.Reset();
    EXPECT_TRUE(germany.GetTriggeredModifiers().IsEmpty());
}

// The local player hears from the government what a modifier does when it
// comes, and that it went.
TEST_F(CountryStepsTest, TheLocalPlayerIsToldOfTriggeredModifiersWithTheirTexts)
{
    using testing::HasSubstr;
    CCountry& spain = Country("SPA");
    // The messages go to the local player, so the country must be made the player's before the
    // first update. The recorder likewise has to exist by then to catch the first line.
    State().SetPlayerCountry(spain.GetCountryTag());
    CLogRecorder log;
    spain.UpdateTriggeredModifiers();
    // Takes neutrality below what the modifier's condition asks for, so the next look drops it and
    // writes the second line.
    spain.ChangeNeutrality(CFixedPoint(-30));
    spain.UpdateTriggeredModifiers();
    const std::vector<std::string> lines = log.GetLines(LOG_GAME);
    // Stops the test here on any other count, because both lines are read by position below.
    ASSERT_EQ(lines.size(), 2u);
    const std::string& gained = lines[0];
    EXPECT_THAT(gained, testing::EndsWith(" Modifier gained\n"));
    const std::string& lost = lines[1];
    EXPECT_THAT(lost, testing::EndsWith(" Modifier lost\n"));
}

// Triggered modifiers are looked at again only monthly: a game loaded
// after a condition lapsed keeps the modifier as the unbroken game does.
TEST_F(CountryStepsTest, ALoadedGameKeepsTheTriggeredModifiersThatHeldAtTheSave)
{
    m_game.SetUp(1936);
    CCountry& spain = Country("SPA");
    CTriggeredModifier* isolated = GetTriggeredModifierDataBase().GetModifier("isolated_nation");
    ASSERT_NE(isolated, nullptr);
    ASSERT_TRUE(spain.GetTriggeredModifiers().Contains(isolated)) << "the sample's Spain starts isolated";
    // The condition lapses, but no look follows before the save, so the file holds a modifier
    // whose condition is already false.
    spain.ChangeNeutrality(CFixedPoint(-30));
    WriteSaveGame(State(), "save games/isolated.brel");
    const std::string saved = ReadGameFile("save games/isolated.brel");

    ASSERT_TRUE(State().LoadSaveFile("save games/isolated.brel"));
    m_game.Launch();
    // One entry means that loading and launching neither dropped the modifier nor looked at the
    // conditions afresh and added others.
    EXPECT_EQ(spain.GetTriggeredModifiers().GetSize(), 1);
    EXPECT_TRUE(spain.GetTriggeredModifiers().Contains(isolated));
    // Saving again without running an hour must reproduce the file byte for byte, which also
    // catches differences outside the modifiers.
    WriteSaveGame(State(), "save games/isolated again.brel");
    EXPECT_EQ(ReadGameFile("save games/isolated again.brel"), saved);
    spain.UpdateTriggeredModifiers();
    EXPECT_FALSE(spain.GetTriggeredModifiers().Contains(isolated)) << "the monthly look drops it";
}

// Other countries and the triggers read a country's industry before its
// next daily step works it out again.
TEST_F(CountryStepsTest, ALoadedGameHasTheIndustryOfTheSavedDay)
{
    m_game.SetUp(1936);
    // Stops in the middle of a day, so after loading the next daily step is still hours away.
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 5)));
    std::vector<std::pair<int, int>> industry;
    for (int index = 0; index < State().GetNumCountries(); ++index) {
        const CCountry* country = State().GetCountryByIndex(index);
        industry.emplace_back(country->GetMaxIC(), country->GetTotalIC());
    }
    // Keeps the comparison from passing on zeros alone.
    ASSERT_GT(Country("GER").GetTotalIC(), 0);
    WriteSaveGame(State(), "save games/industry.brel");

    ASSERT_TRUE(State().LoadSaveFile("save games/industry.brel"));
    m_game.Launch();
    // No hour has run since the launch, so these figures can come from nothing but the loading and
    // launching.
    for (int index = 0; index < State().GetNumCountries(); ++index) {
        const CCountry* country = State().GetCountryByIndex(index);
        EXPECT_EQ(std::make_pair(country->GetMaxIC(), country->GetTotalIC()), industry[index]) << index;
    }
}

// The granted levels are saved: a loaded game neither grants them again
// nor goes on otherwise than the unbroken game.
TEST_F(CountryStepsTest, ANewGameGrantsTheStartingResearchAndALoadedGameGoesOnAlike)
{
    // Must be read before SetUp(1936): until then Germany holds just the levels its history gives
    // it.
    const int historyLevels = SumOf(LevelsOf(Country("GER")));
    m_game.SetUp(1936);
    EXPECT_GT(SumOf(LevelsOf(Country("GER"))), historyLevels + 1);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 10, 5)));
    const std::vector<int> savedLevels = LevelsOf(Country("GER"));
    WriteSaveGame(State(), "save games/granted.brel");
    // Both games go on from the save's date past the end of February, so a monthly step is part of
    // the comparison.
    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/granted.brel", CKovDate(1936, 3, 20, 11));
    EXPECT_TRUE(SameSaves(loaded, unbroken));
    // The comparison has moved the game on to March, so the file is loaded once more to look at
    // the levels right after a launch.
    ASSERT_TRUE(State().LoadSaveFile("save games/granted.brel"));
    m_game.Launch();
    EXPECT_EQ(LevelsOf(Country("GER")), savedLevels) << "granted once";
}

// A province's totals read its controller's revolt risk. Changed between
// two hours, it reaches them as the next hour starts, as a game loaded from
// a save of that moment rebuilds them.
TEST_F(CountryStepsTest, ARevoltRiskChangedBetweenTheHoursReachesTheProvincesTotalsByTheNext)
{
    // Lists the local industry modifier by province id, skipping ids without a province. Called
    // before the save and after the load, it compares the whole map and not just Paris.
    const auto localIndustry = [this] {
        std::vector<CFixedPoint> totals;
        for (int id = 0; id < State().GetNumProvinces(); ++id) {
            if (const CProvince* province = State().GetProvince(id))
                totals.push_back(province->GetModifierTotal(kModifierLocalIc));
        }
        return totals;
    };
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 3)));
    const CProvince& paris = *Country("FRA").GetCapitalLocation();
    const CFixedPoint before = paris.GetModifierTotal(kModifierLocalIc);
    Country("FRA").AddTimedModifier("hard_player", 30);
    // A single hour is enough: the modifier was added between two hours, and the start of this one
    // has to carry it to the provinces.
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 4)));
    EXPECT_LT(paris.GetModifierTotal(kModifierLocalIc), before) << "a revolt risk takes local industry";
    const std::vector<CFixedPoint> saved = localIndustry();
    WriteSaveGame(State(), "save games/revolt risk.brel");

    ASSERT_TRUE(State().LoadSaveFile("save games/revolt risk.brel"));
    m_game.Launch();
    EXPECT_EQ(localIndustry(), saved);
}

// Gone at the first rebuild after its hour, which the end of the next hour
// makes, as a game loaded then rebuilds without it.
TEST_F(CountryStepsTest, ATimedModifierLeavesTheTotalsAtTheEndOfTheHourAfterItsLast)
{
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 3)));
    CCountry& france = Country("FRA");
    // Reads the total anew at each call, so the same lambda serves before, during and after the
    // modifier.
    const auto revoltRisk = [&france] { return france.GetGlobalModifier().GetValue(kModifierGlobalRevoltRisk); };
    const CFixedPoint before = revoltRisk();
    // With a length of 0 the modifier ends within the current hour, yet it counts at once and
    // raises the risk by one.
    france.AddTimedModifier("hard_player", 0);
    EXPECT_EQ(revoltRisk(), before + CFixedPoint(1));
    // The hour that ends here rebuilds the totals, and the lapsed modifier is no longer among
    // them.
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 4)));
    EXPECT_EQ(revoltRisk(), before);
    WriteSaveGame(State(), "save games/expired.brel");
    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/expired.brel", CKovDate(1936, 1, 3, 2));
    EXPECT_TRUE(SameSaves(loaded, unbroken));
}

// Each month's edge moves them in the sample game.
TEST_F(CountryStepsTest, TheSampleGamesMonthsMoveManpowerNeutralityRelationsAndPopularity)
{
    const char* const names[] = {"manpower", "neutrality", "relations", "popularity", "war exhaustion"};
    m_game.SetUp(1936);
    for (int month = 1; month <= 3; ++month) {
        // Jumps close to the month's end first, so that the slow hourly walk below covers only the
        // last days.
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, month, 28, 0)));
        std::vector<std::vector<CFixedPoint>> before;
        const int monthBefore = State().GetDate().GetMonthOfYear();
        // Steps hour by hour until the month changes. The snapshot is overwritten before each
        // step, so at the end it holds the values of the last hour before the edge, and what
        // differs afterwards stems from that one step, not from the days before.
        while (State().GetDate().GetMonthOfYear() == monthBefore) {
            before = MonthlyValues(State());
            CKovDate next = State().GetDate();
            next.AddHours(1);
            ASSERT_TRUE(m_game.RunUntil(next));
        }
        const std::vector<std::vector<CFixedPoint>> after = MonthlyValues(State());
        // Comparing whole lists asks that at least one country's value moved for each kind, not
        // that every country's did.
        for (std::size_t kind = 0; kind < after.size(); ++kind)
            EXPECT_NE(after[kind], before[kind]) << names[kind] << " at the end of month " << month;
    }
}

} // namespace
