/*
 * Checks the research state that each country keeps: a level and a progress for every technology,
 * and the values derived from the levels. Progress is measured against a cost that depends on the
 * technology, on the abilities and efficiency of the country and on the game date, so the fixture
 * fixes the date in 1936 and starts with abilities at zero. Setting a level and recomputing what
 * follows from it are separate steps, while completed research does both at once. The last tests
 * write the state out, read it back as text and as binary, and feed it damaged entries.
 */
#include "source/economy/technologystatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/id.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/modifiers/modifier.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"
#include "tests/source/economy/technologyworld.h"

namespace {

// Builds a value from thousandths: Raw(12500) is 12.5, which a save writes as 12.500.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Most entries single out one part of the cost, so that a test can change one influence at a time.
// Their order is the order of the indexes and so also that of the lines in a save, which the
// expected text below repeats.
constexpr const char* kTechnologies =
    "flat = { }\n"
    "trivial = { difficulty = -10 }\n"
    "hard = { difficulty = 2 }\n"
    "harder = { difficulty = 10 }\n"
    "bonus = { research_bonus_from = { infantry_practical = 1.0 } }\n"
    "capped = { research_bonus_from = { infantry_practical = 3 armour_practical = 3 } }\n"
    "later = { start_year = 1936 first_offset = 1938 additional_offset = 2 }\n"
    "tanks = { start_year = 1930 first_offset = 1931 additional_offset = 1 activate_unit = armor_brigade\n"
    "          activate_building = naval_base ic_efficiency = 0.05 build_cost_ic_modifier = { 0.5 0 0.1 } }\n";

// The technologies above, and two countries made after them, in 1936.
class TechnologyStatus : public CTechnologyWorldTest
{
protected:
    // The countries are loaded when the technologies and the ID system are in place. TearDown goes
    // the opposite way: game state, countries, ID system, and last the world of the base class.
    void SetUp() override
    {
        CTechnologyWorldTest::SetUp();
        LoadTechnologies("all.txt", kTechnologies);
        InitIDSystem(0, 1);
        WriteGameFile("common/countries.txt", "GER = { color = { 1 2 3 } }\nFRA = { color = { 4 5 6 } }\n");
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        GetCurrentGameState().SetDate(CKovDate(1936, 6, 1));
    }

    void TearDown() override
    {
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        ShutdownIDSystem();
        CTechnologyWorldTest::TearDown();
    }

    static CCountry& Country(int index = 1) { return *GetCountryDataBase().GetCountry(index); }
    static CTechnologyStatus& Status(int index = 1) { return Country(index).GetTechnologyStatus(); }
    static const CTechnology& Technology(const char* key) { return *GetTechnologyDataBase().GetTechnologyByName(key); }
    const CTechnologyCategory& Category(const char* key) const
    {
        return *GetTechnologyDataBase().GetCategoryByName(key);
    }
    // A country can only add to an ability, so the difference to the present one is added: going
    // from 9 to 20 adds 11.
    void SetAbility(const char* category, CFixedPoint ability) const
    {
        Country().AddAbility(Category(category), ability - Country().GetAbility(Category(category)));
    }
    std::string Saved(int index = 1, bool binary = false) const
    {
        return Written(binary, [&](CTokenWriter& writer) { Status(index).WriteFields(writer); });
    }
};

TEST_F(TechnologyStatus, TheCostFollowsDifficultyEfficiencyBonusesAndYearsAhead)
{
    // The cost is 125 without other influences, and each step of difficulty adds a tenth of that:
    // 150 at 2 and 250 at 10.
    EXPECT_EQ(Status().GetCost(Technology("flat"), 1), CFixedPoint(125));
    EXPECT_EQ(Status().GetCost(Technology("hard"), 1), CFixedPoint(150));
    EXPECT_EQ(Status().GetCost(Technology("harder"), 1), CFixedPoint(250));
    // An ability of 0 gives a bonus of -0.5, so the cost is 125 * 1.5 = 187.5. At 9 the bonus is
    // 0.2 and the cost 125 * 0.8 = 100.
    EXPECT_EQ(Status().GetCost(Technology("bonus"), 1), CFixedPoint(187.5f));
    SetAbility("infantry_practical", CFixedPoint(9));
    EXPECT_EQ(Status().GetCost(Technology("bonus"), 1), CFixedPoint(100));
    SetAbility("infantry_practical", CFixedPoint(20));
    SetAbility("armour_practical", CFixedPoint(20));
    // Two weights of 3 would take off far more than the whole cost, but the reduction stops at 0.9
    // and leaves 12.5.
    EXPECT_EQ(Status().GetCost(Technology("capped"), 1), CFixedPoint(12.5f));

    EXPECT_EQ(Status().GetCost(Technology("later"), 1), CFixedPoint(125));
    // Level 2 belongs to 1938, two years ahead of the game date, which doubles the cost. Level 1
    // belongs to 1936 and costs nothing extra.
    EXPECT_EQ(Status().GetCost(Technology("later"), 2), CFixedPoint(250));

    ReadFromText(Country().GetGlobalModifier(), "research_efficiency = 0.5 }");
    Status().SetValue(kTechResearchEfficiency, CFixedPoint(0.6f));
    // The modifier of the country and the technology value add up to 1.1, which is also held to
    // 0.9. This limit is apart from the one on the category bonus, so capped falls to 125 * 0.1 *
    // 0.1 = 1.25.
    EXPECT_EQ(Status().GetCost(Technology("flat"), 1), CFixedPoint(12.5f));
    Status().SetValue(kTechResearchEfficiency, CFixedPoint(5));
    EXPECT_EQ(Status().GetCost(Technology("capped"), 1), CFixedPoint(1.25f));
    // A difficulty of -10 takes the whole cost away, so the lower limit of 1 applies.
    EXPECT_EQ(Status().GetCost(Technology("trivial"), 1), CFixedPoint(1));
}

// Linear up to an ability of 6, the fixed-point root above it, the ability
// taken within 0 to 20.
TEST_F(TechnologyStatus, TheCategoryBonusGrowsWithTheRootOfTheAbility)
{
    // The bonus is in thousandths. The linear part is a tenth of the ability less 0.5, so 4 gives
    // -0.1 and 5.5 gives 0.05. The last case counts as 20, not 25.
    const struct Case
    {
        float ability;
        int bonus;
    } cases[] = {{0, -500}, {4, -100}, {5.5f, 50}, {6, 100}, {9, 200}, {25, 395}};
    for (const Case& c : cases) {
        SetAbility("infantry_practical", CFixedPoint(c.ability));
        EXPECT_EQ(Status().GetCategoryBonus(Category("infantry_practical")), Raw(c.bonus)) << c.ability;
    }
    // The stored ability has a wider range than the bonus uses: it is held within 0 to 99, and the
    // excess is lost.
    Country().AddAbility(Category("infantry_practical"), CFixedPoint(500));
    EXPECT_EQ(Country().GetAbility(Category("infantry_practical")), CFixedPoint(99));
    Country().AddAbility(Category("infantry_practical"), CFixedPoint(-500));
    EXPECT_EQ(Country().GetAbility(Category("infantry_practical")), CFixedPoint());
}

TEST_F(TechnologyStatus, LevelYearsFollowTheStartYearAndTheOffsets)
{
    const CTechnology& later = Technology("later");
    // Levels 0 and 1 share the start year, level 2 takes the first offset as its year, and each
    // later level adds the additional offset: level 4 is 1938 + 2 * 2 = 1942.
    const int years[][2] = {{0, 1936}, {1, 1936}, {2, 1938}, {3, 1940}, {4, 1942}};
    for (const auto& [level, year] : years)
        EXPECT_EQ(CTechnologyStatus::GetYear(later, level), year) << level;
    Status().SetLevel(later, 4);
    EXPECT_EQ(Status().GetEffectiveYear(later), 1942);
    // Without a start year and offsets the year stays 0, whatever the level.
    EXPECT_EQ(CTechnologyStatus::GetYear(Technology("flat"), 3), 0);
}

TEST_F(TechnologyStatus, ResearchCompletesOneLevelAndKeepsTheRestOnlyWithFurtherLevels)
{
    const CTechnology& flat = Technology("flat");
    EXPECT_FALSE(Status().AddResearchProgress(flat, CFixedPoint(100)));
    EXPECT_EQ(Status().GetProgress(flat), CFixedPoint(100));
    EXPECT_TRUE(Status().CanResearch(flat));
    // 100 + 25 reaches the cost of 125 exactly, which is enough. As flat has one level only, it
    // cannot be researched again.
    EXPECT_TRUE(Status().AddResearchProgress(flat, CFixedPoint(25)));
    EXPECT_EQ(Status().GetLevel(flat), 1);
    EXPECT_EQ(Status().GetProgress(flat), CFixedPoint());
    EXPECT_FALSE(Status().CanResearch(flat));
    // The technology answers for the country whose tag it is given, so the level of one country
    // does not close it to another.
    EXPECT_FALSE(flat.CanResearch(Country().GetCountryTag()));
    EXPECT_TRUE(flat.CanResearch(Country(2).GetCountryTag()));

    const CTechnology& later = Technology("later");
    // One call completes one level at most. Level 1 costs 125 and leaves 125, which falls short of
    // the 250 for level 2, so adding nothing afterwards completes nothing.
    EXPECT_TRUE(Status().AddResearchProgress(later, CFixedPoint(250)));
    EXPECT_EQ(Status().GetLevel(later), 1);
    EXPECT_EQ(Status().GetProgress(later), CFixedPoint(125));
    EXPECT_TRUE(Status().CanResearch(later));
    EXPECT_FALSE(Status().AddResearchProgress(later, CFixedPoint()));

    SetInstantResearch(true);
    // Instant research completes the level even with nothing added, yet still takes off the full
    // cost: 125 - 250 = -125. The switch is global and must go off again before other tests run.
    EXPECT_TRUE(Status().AddResearchProgress(later, CFixedPoint()));
    SetInstantResearch(false);
    EXPECT_EQ(Status().GetLevel(later), 2);
    EXPECT_EQ(Status().GetProgress(later), CFixedPoint(-125));
}

TEST_F(TechnologyStatus, LevelsCountTimesTheirContributionAndEnableTheirUnitAndBuilding)
{
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    const CSubUnitDefinition& armour = *types.GetSubUnit("armor_brigade");
    const CSubUnitDefinition& infantry = *types.GetSubUnit("infantry_brigade");
    const CBuilding& navalBase = *GetBuildingDataBase().GetBuildingByName("naval_base");
    // A unit that no technology activates is available from the start; armor_brigade has to wait
    // for tanks.
    EXPECT_FALSE(Status().IsUnitAvailable(armour));
    EXPECT_TRUE(Status().IsUnitAvailable(infantry));
    EXPECT_FALSE(Status().IsBuildingAvailable(navalBase));

    const CTechnology& tanks = Technology("tanks");
    Status().SetLevel(tanks, 2);
    // SetLevel stores the level only. What follows from it, availability and values alike, changes
    // with Recompute.
    EXPECT_FALSE(Status().IsUnitAvailable(armour));
    Status().Recompute();
    EXPECT_TRUE(Status().IsUnitAvailable(armour));
    EXPECT_TRUE(Status().IsBuildingAvailable(navalBase));
    EXPECT_EQ(Status().GetValue(kTechIcEfficiency), CFixedPoint(0.1f));
    // The 0.1 at index 2 of the list belongs to armor_brigade and counts twice at level 2, as does
    // the 0.05 of ic_efficiency above.
    EXPECT_EQ(Status().GetBuildCostICModifier(armour), CFixedPoint(0.2f));
    EXPECT_EQ(Status().GetBuildCostICModifier(infantry), CFixedPoint());

    // Research adds its level at once.
    EXPECT_TRUE(Status().AddResearchProgress(tanks, CFixedPoint(125)));
    // Level 3 makes 3 * 0.05 = 0.15 without a call of Recompute.
    EXPECT_EQ(Status().GetValue(kTechIcEfficiency), Raw(150));

    Status().Reset();
    Status().ClearDerived();
    EXPECT_EQ(Status().GetLevel(tanks), 0);
    EXPECT_FALSE(Status().IsUnitAvailable(armour));
    EXPECT_EQ(Status().GetValue(kTechIcEfficiency), CFixedPoint());
}

TEST_F(TechnologyStatus, EveryTechnologyIsSavedAndASaveReadsBackAlike)
{
    Status().SetLevel(Technology("later"), 3);
    // 12.5 is below the cost of 150, so it stays as progress and shows up in the save.
    Status().AddResearchProgress(Technology("hard"), Raw(12500));
    const std::string text = Saved();
    EXPECT_EQ(text, "notech={0 0.000}\nflat={0 0.000}\ntrivial={0 0.000}\nhard={0 12.500}\nharder={0 0.000}\nbonus={0 0.000}\n"
                    "capped={0 0.000}\nlater={3 0.000}\ntanks={0 0.000}\n");
    ReadFromText(Status(2), text + "}");
    EXPECT_EQ(Saved(2), text);

    CTokenReader reader(new CBinaryLexer(MakeBinarySource(Saved(1, true))), "UNNAMED_SESSION");
    // The binary form holds the same fields: read into a third status, it gives the same text
    // again.
    Status(0).Read(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(Saved(0), text);
}

// A damaged entry never takes the next entry's key for a value.
TEST_F(TechnologyStatus, EntriesCutShortOrWithANegativeLevelAreLoggedAndSkipped)
{
    CLogRecorder log;
    // An entry needs a block of exactly two numbers with a level of 0 or more. Here only hard has
    // that for a known technology. The unknown name nowhere is passed over without a log line.
    const std::string file = ReadFromText(Status(), "flat = { 3 }\nhard = { 2 1.500 }\nharder = { -1 0.000 }\nnowhere = { 4 4.000 }\n"
                           "bonus = 7\nlater = { 1 2.000 3 }\ncapped = { 5 ");
    std::vector<std::string> expected;
    for (const auto& [key, line] : {std::pair{"flat", 1}, {"harder", 3}, {"bonus", 5}, {"later", 6}, {"capped", 7}})
        expected.push_back("Bad technology entry '" + std::string(key) + "' in " + file + ":" + std::to_string(line) + "\n");
    // The last entry is cut by the file's end, which the reader reports first.
    expected.insert(expected.end() - 1, "The file ends inside a block in file " + file + " near line 7\n");
    EXPECT_EQ(log.GetLines(LOG_ERROR), expected);
    EXPECT_EQ(Status().GetLevel(Technology("hard")), 2);
    EXPECT_EQ(Status().GetProgress(Technology("hard")), CFixedPoint(1.5f));
    // A faulty entry changes nothing, not even by its readable part: later starts with a proper 1
    // and 2.000 but stays at level 0 because of the third number.
    for (const char* key : {"flat", "harder", "later", "capped"})
        EXPECT_EQ(Status().GetLevel(Technology(key)), 0) << key;
}

} // namespace
