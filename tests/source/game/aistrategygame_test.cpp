#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/activemission.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/deployment.h"
#include "source/units/unit.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

class AIStrategyGameTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

// The identities of a country AI's unit agents, each with its unit's.
std::vector<std::pair<CID, CID>> AgentIds(const CKovAI& ai)
{
    std::vector<std::pair<CID, CID>> ids;
    for (const auto* node = ai.GetTheatreAgents().GetHead(); node; node = node->next) {
        const auto* agent = static_cast<const CAIUnit*>(node->value);
        ids.emplace_back(agent->GetID(), agent->GetUnit() ? agent->GetUnit()->GetID() : CID());
    }
    return ids;
}

// The identities of the country's units, in the order of its list.
std::vector<CID> UnitIds(const CCountry& country)
{
    std::vector<CID> ids;
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next)
        ids.push_back(node->value->GetID());
    return ids;
}

// From the first day every country with land has its strategy and its
// theatres, and the countries of the sample that have a theatre army stand
// it at the head of one; within months someone stands against a threat.
TEST_F(AIStrategyGameTest, EveryCountryWithLandPlansFromTheFirstDay)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 1)));
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CCountry& country = *countries.GetCountry(index);
        if (country.GetNumberOfOwnedProvinces() == 0 || country.GetCountryTag().IsRebelTag())
            continue;
        EXPECT_TRUE(country.GetStrategy().IsInitialized()) << country.GetCountryTag().GetLetters();
        EXPECT_FALSE(country.GetStrategy().GetAreaTheatres().IsEmpty()) << country.GetCountryTag().GetLetters();
    }
    const CAIStrategy& hungary = LookupCountryTag("HUN").GetCountry()->GetStrategy();
    EXPECT_GT(hungary.GetAntagonism(LookupCountryTag("CZE")), 0);
    bool headed = false;
    for (const auto* node = hungary.GetAreaTheatres().GetHead(); node; node = node->next)
        headed = headed || node->value->GetHeadquarters() != nullptr;
    EXPECT_TRUE(headed) << "the sample's Hungarian theatre army heads a theatre";

    bool threatened = false;
    for (int day = 0; day < 120 && !threatened; ++day) {
        CKovDate next = m_game.GetState().GetDate();
        next.AddHours(24);
        ASSERT_TRUE(m_game.RunUntil(next));
        for (int index = 1; index < countries.GetCount(); ++index)
            threatened = threatened || countries.GetCountry(index)->GetActiveMission().GetKey() == "stand_against_the_threat";
    }
    EXPECT_TRUE(threatened);
}

// The theatre agents a save holds come back with their identities and units,
// and the loaded game, the agents' hours included, goes on as the unbroken
// one: no agent is made anew, and no identity is given out twice.
TEST_F(AIStrategyGameTest, ALoadedGameKeepsItsTheatreAgentsAndGoesOnAlike)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 12, 7)));
    const CKovAI* hungary = m_game.GetState().FindAI(LookupCountryTag("HUN").GetIndex());
    ASSERT_NE(hungary, nullptr);
    const std::vector<std::pair<CID, CID>> before = AgentIds(*hungary);
    ASSERT_FALSE(before.empty());
    const std::vector<CID> units = UnitIds(*hungary->GetCountry());
    WriteSaveGame(m_game.GetState(), "save games/agents.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/agents.brel"));
    m_game.Launch();
    hungary = m_game.GetState().FindAI(LookupCountryTag("HUN").GetIndex());
    ASSERT_NE(hungary, nullptr);
    EXPECT_EQ(AgentIds(*hungary), before);
    EXPECT_EQ(UnitIds(*hungary->GetCountry()), units) << "the units' list keeps its order";

    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/agents.brel", CKovDate(1936, 1, 20, 3));
    EXPECT_TRUE(SameSaves(loaded, unbroken));
}

// The priority and invasion force of each objective in an Albanian province
// of the plans of Italy's theatre agents' units.
std::vector<std::pair<int, int>> AlbanianObjectives(const CHeadlessGame& game)
{
    std::vector<std::pair<int, int>> found;
    const CKovAI* italy = game.GetState().FindAI(LookupCountryTag("ITA").GetIndex());
    const int albania = LookupCountryTag("ALB").GetIndex();
    for (const auto* node = italy ? italy->GetTheatreAgents().GetHead() : nullptr; node; node = node->next) {
        const CUnit* unit = static_cast<const CAIUnit*>(node->value)->GetUnit();
        for (const auto* held = unit ? unit->GetPlan().GetObjectives().GetHead() : nullptr; held; held = held->next) {
            const CProvince* province = game.GetState().GetProvince(held->value.GetProvince());
            if (province != nullptr && province->GetOwner().GetIndex() == albania)
                found.emplace_back(held->value.GetPriority(), held->value.GetInvasion());
        }
    }
    return found;
}

// Italy, at war with Albania from the first day, aims its theatre across the
// sea at an Albanian port, for one division, in its first phase-A hour (the
// hour of its index on the first day), when its objective job first runs.
TEST_F(AIStrategyGameTest, ItalyAimsItsTheatreAtAnAlbanianPortFromItsFirstObjectiveHour)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    const int hourA = LookupCountryTag("ITA").GetIndex() % 24;
    ASSERT_GT(hourA, 0);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 1, hourA - 1)));
    EXPECT_THAT(AlbanianObjectives(m_game), testing::IsEmpty());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 1, hourA)));
    EXPECT_EQ(AlbanianObjectives(m_game), (std::vector<std::pair<int, int>>{{400, 1}}));
}

// The year-ahead cases run apart from the others (their label is "year").
class YearAheadAIStrategyTest : public AIStrategyGameTest
{
};

// Over a year of the sample every country's AI places each unit it finishes
// within a day: its deployment job runs once a day and finds every finished
// unit a unit or a province to go to, so none waits on a deployment queue
// for 24 hours, and none is left waiting so at the year's end.
TEST_F(YearAheadAIStrategyTest, EveryCountryPlacesItsFinishedUnitsWithinADay)
{
    constexpr int kDayHours = 24;
    m_game.StartNewGame();
    m_game.SetUp(1936);
    const CCountryDataBase& countries = GetCountryDataBase();
    // By deployment id, the country's tag and the hour it was first seen,
    // counted from the game's start.
    using CWaiting = std::map<std::pair<unsigned, unsigned>, std::pair<std::string, int>>;
    CWaiting waitingSince;
    std::vector<std::string> late;
    int placed = 0;
    int played = 0;
    for (CKovDate hour(1936, 1, 1, 1); hour <= CKovDate(1937, 1, 1); hour.AddHours(1)) {
        ASSERT_TRUE(m_game.RunUntil(hour));
        ++played;
        CWaiting waiting;
        for (int index = 1; index < countries.GetCount(); ++index) {
            const CCountry& country = *countries.GetCountry(index);
            for (const auto* node = country.GetDeploymentQueue().GetHead(); node; node = node->next) {
                if (dynamic_cast<const CUnitDeployment*>(node->value) == nullptr)
                    continue;
                const std::pair<unsigned, unsigned> id(node->value->GetID().type, node->value->GetID().number);
                const auto known = waitingSince.find(id);
                waiting[id] = known != waitingSince.end()
                                  ? known->second
                                  : std::make_pair(std::string(country.GetCountryTag().GetLetters()), played);
            }
        }
        for (const auto& [id, since] : waitingSince)
            placed += waiting.count(id) == 0 ? 1 : 0;
        waitingSince = std::move(waiting);
        for (const auto& [id, since] : waitingSince) {
            if (played - since.second == kDayHours)
                late.push_back(since.first + " " + hour.ToString().GetString());
        }
    }
    EXPECT_GT(placed, 0);
    EXPECT_THAT(late, testing::IsEmpty()) << "a unit still waiting after a day, by country and date";
}

} // namespace
