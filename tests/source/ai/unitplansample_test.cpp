/*
 * Runs the sample game without a display and checks that plans from the order of battle and from
 * the daily recount survive a save and a load. The first test follows one named army through two
 * rounds of saving and loading, then compares two save files. The second runs the game past
 * midnight, copies the forces of the headquarters plans into a map keyed by unit id, and compares
 * that map with a fresh recount and with the loaded game. The log recorder must stay free of
 * errors after each load.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/id.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

class UnitPlanSampleTest : public CSampleGameTest
{
protected:
    // The German army whose order of battle gives it a plan.
    static const CUnit* FindFirstArmy()
    {
        // The army is searched by name on each call, since a load can replace the unit objects and
        // leave an older pointer dangling.
        const CCountry& germany = *LookupCountryTag("GER").GetCountry();
        for (const auto* node = germany.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString("1. Armee"))
                return node->value;
        }
        return nullptr;
    }

    // Declared before the game, so it is constructed first and destroyed last and records errors
    // over the game's whole life.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

// What the recount of a headquarters' plan gives.
struct CRecountedForces
{
    std::vector<int> minimum;
    std::vector<int> optimum;
    int own = 0;
    int enemy = 0;

    // Copies the counts and totals out of the plan, so the values stay usable after the game moves
    // on or loads another state.
    explicit CRecountedForces(const CUnitPlan& plan)
        : minimum(plan.GetMinForce().begin(), plan.GetMinForce().end()),
          optimum(plan.GetOptForce().begin(), plan.GetOptForce().end()), own(plan.GetOwnForce()),
          enemy(plan.GetEnemyForce())
    {
    }

    // Compares the four fields in turn, so one differing count makes two records unequal.
    bool operator==(const CRecountedForces&) const = default;
};

// By unit id, the plans of the headquarters that recount their own: those
// outside a theatre whose plan is active.
std::map<std::pair<unsigned int, unsigned int>, CRecountedForces> RecountingHeadquartersPlans(const CGameState& state)
{
    // The key is made of the id's two numbers and not of a pointer, so entries taken before and
    // after a load can be matched.
    std::map<std::pair<unsigned int, unsigned int>, CRecountedForces> plans;
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        for (const auto* node = state.GetCountryByIndex(index)->GetUnits().GetHead(); node; node = node->next) {
            CUnit& unit = *node->value;
            const CUnit& root = *unit.GetRoot();
            // The root may be the unit itself: an active theatre is left out along with everything
            // below it. Under an inactive theatre, or with a root of another level, the
            // headquarters is included.
            if (unit.IsArmy() && unit.IsHeadquarters() && !(root.GetLevel() == 0 && root.GetPlan().IsActive()))
                plans.emplace(std::pair(unit.GetID().type, unit.GetID().number), CRecountedForces(unit.GetPlan()));
        }
    }
    return plans;
}

TEST_F(UnitPlanSampleTest, TheArmyPlanOfTheOrderOfBattleSurvivesASaveAndALoad)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    // The first pass checks the plan as the order of battle gave it, the second as the first load
    // restored it. Both must meet the same expectations.
    for (int pass = 0; pass < 2; ++pass) {
        const CUnit* army = FindFirstArmy();
        ASSERT_NE(army, nullptr) << pass;
        const CUnitPlan& plan = army->GetPlan();
        EXPECT_TRUE(plan.IsActive()) << pass;
        EXPECT_TRUE(plan.WasReadCleanly()) << pass;
        EXPECT_EQ(plan.GetStance(), CUnitPlan::kStanceDefend) << pass;
        ASSERT_EQ(plan.GetOperationsArea().GetSize(), 5) << pass;
        EXPECT_EQ(plan.GetOperationsArea().GetHeadData()->GetId(), 89) << pass;
        ASSERT_EQ(plan.GetObjectives().GetSize(), 2) << pass;
        EXPECT_TRUE(plan.GetObjectives().GetHeadData().IsHold()) << pass;
        EXPECT_EQ(plan.GetObjectives().GetTailData().GetProvince(), 99) << pass;
        EXPECT_EQ(plan.GetMinForce().GetSize(), GetSubUnitDataBase().GetCount()) << pass;
        EXPECT_EQ(plan.GetOptForce().GetAt(GetSubUnitDataBase().GetSubUnit("infantry_brigade")->GetIndex()), 9)
            << pass;
        WriteSaveGame(m_game.GetState(), "save games/plan.brel");
        ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/plan.brel")) << pass;
        EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>()) << pass;
    }
    // Holds the save written in the second pass, from a state that had itself been loaded. Saving
    // once more after the last load must give the same bytes, so anything lost or reordered by a
    // load shows up here.
    const std::string saved = ReadGameFile("save games/plan.brel");
    WriteSaveGame(m_game.GetState(), "save games/again.brel");
    EXPECT_EQ(ReadGameFile("save games/again.brel"), saved);
}

// A player's headquarters have no agent to plan for them: after the first
// day each one outside an active theatre plan holds what its plan's recount
// gives today, the totals among them, and a save keeps all of it.
TEST_F(UnitPlanSampleTest, AfterTheFirstDayEachHeadquartersOutsideAnActiveTheatreSavesItsRecount)
{
    m_game.StartNewGame();
    // The controller is changed after the new game has started and before SetUp, so the game is
    // set up with that country already out of the AI's hands.
    m_game.GetState().SetController(LookupCountryTag("ENG"), CGameState::kRemoteController);
    m_game.SetUp(77);
    // Stops an hour before midnight to note which headquarters exist; the next run crosses into
    // the new day, where the recount takes place.
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 1, 23)));
    const auto firstDay = RecountingHeadquartersPlans(m_game.GetState());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 0)));
    // One the AI made after the day's recount waits for the next.
    auto held = RecountingHeadquartersPlans(m_game.GetState());
    std::erase_if(held, [&](const auto& entry) { return firstDay.count(entry.first) == 0; });
    // Without enough headquarters left after the filter, the loop below would pass while checking
    // next to nothing.
    ASSERT_GE(held.size(), 3u);
    std::vector<std::string> stale;
    for (const auto& [id, forces] : held) {
        const auto* unit = dynamic_cast<const CUnit*>(LookupPersistentObject(CID{id.first, id.second}));
        ASSERT_NE(unit, nullptr) << id.second;
        // An own total of zero would mean that no recount had reached this plan.
        EXPECT_NE(forces.own, 0) << unit->GetName().GetString();
        // The recount works on a copy, so the unit's plan stays as the game left it and can still
        // be saved and compared below.
        CUnitPlan recounted = unit->GetPlan();
        recounted.Recount(*unit);
        // Names are collected instead of failing at once, so one run reports each stale
        // headquarters.
        if (!(CRecountedForces(recounted) == forces))
            stale.push_back(unit->GetName().GetString());
    }
    EXPECT_EQ(stale, std::vector<std::string>{}) << "headquarters whose plan is not today's recount";

    WriteSaveGame(m_game.GetState(), "save games/recounted.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/recounted.brel"));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    auto loaded = RecountingHeadquartersPlans(m_game.GetState());
    // Headquarters outside the held set are removed here too. One that was held but is missing
    // after the load still makes the maps unequal.
    std::erase_if(loaded, [&](const auto& entry) { return held.count(entry.first) == 0; });
    EXPECT_TRUE(loaded == held);
}

} // namespace
