#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/session.h"
#include "source/ai/aiunit.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/commandschedule.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The game of `make run` without screens: the scenario's dated commands,
// each posted in its hour, as the game driver posts them.
class CScenarioGame : public CHeadlessGame
{
public:
    bool OnHour() override
    {
        CSession& session = GetGameSession();
        for (auto& command : m_schedule.TakeDue(GetState().GetDate(), {session.GetMachineId(), session.IsHost()}))
            session.PostCommand(command.release());
        return true;
    }

    CCommandSchedule m_schedule;
};

class AIUnitSampleTest : public CSampleGameTest
{
protected:
    static CUnit* FindUnit(const char* tag, const char* name)
    {
        for (const auto* node = LookupCountryTag(tag).GetCountry()->GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString(name))
                return node->value;
        }
        return nullptr;
    }

    // The plan's operations area holds a province of the country beside
    // land the other country holds.
    static bool HoldsTheBorder(const CUnitPlan& plan, const char* tag, const char* otherTag)
    {
        const CCountryTag own = LookupCountryTag(tag);
        const CCountryTag other = LookupCountryTag(otherTag);
        bool holds = false;
        for (const auto* node = plan.GetOperationsArea().GetHead(); node; node = node->next) {
            if (node->value->GetController() != own)
                continue;
            ForEachLandNeighbour(*node->value, [&](const CProvince& neighbour) {
                holds = holds || neighbour.GetController() == other;
            });
        }
        return holds;
    }

    static int CountDirectSubordinates(const CUnit& unit)
    {
        int count = 0;
        for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next)
            count += node->value->GetLevel() == unit.GetLevel() + 1 ? 1 : 0;
        return count;
    }

    CLogRecorder m_log;
    CScenarioGame m_game;
};

// A day after Hungary's declaration of war on Czechoslovakia the plans of
// both theatre headquarters are active over their common border; the
// Hungarian division that the sample puts under the theatre headquarters
// has gone to a corps with room, and the garrison divisions stay under
// their theatre headquarters.
TEST_F(AIUnitSampleTest, ADayIntoHungarysWarBothTheatresHoldTheBorderAndTheTreesAreInOrder)
{
    m_game.StartNewGame();
    ASSERT_TRUE(m_game.m_schedule.Load(MORVANE_SCENARIO));
    m_game.SetUp(1936);
    CUnit* reserve = FindUnit("HUN", "3. gyalogos hadosztaly");
    ASSERT_NE(reserve, nullptr);
    ASSERT_NE(reserve->GetParent(), nullptr);
    ASSERT_EQ(reserve->GetParent()->GetLevel(), 0);

    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1)));
    CDeclareWarAction war(LookupCountryTag("HUN"), LookupCountryTag("CZE"), m_game.GetState().GetDate());
    m_game.GetGameSession().PostCommand(war.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 2)));
    ASSERT_TRUE(LookupCountryTag("HUN").GetCountry()->IsEnemy(LookupCountryTag("CZE")));

    const struct
    {
        const char* tag;
        const char* enemy;
        const char* headquarters;
    } sides[] = {{"HUN", "CZE", "Honved Fovezerseg"}, {"CZE", "HUN", "Hlavni velitelstvi"}};
    for (const auto& side : sides) {
        const CUnit* headquarters = FindUnit(side.tag, side.headquarters);
        ASSERT_NE(headquarters, nullptr) << side.tag;
        const auto* agent = dynamic_cast<const CAIUnit*>(headquarters->GetAIUnit());
        ASSERT_NE(agent, nullptr) << side.tag;
        EXPECT_TRUE(agent->HasTheatre()) << side.tag;
        EXPECT_TRUE(headquarters->GetPlan().IsActive()) << side.tag;
        EXPECT_TRUE(HoldsTheBorder(headquarters->GetPlan(), side.tag, side.enemy)) << side.tag;
    }

    const CUnit* corps = reserve->GetParent();
    ASSERT_NE(corps, nullptr);
    EXPECT_EQ(corps->GetLevel(), 3);
    EXPECT_LE(CountDirectSubordinates(*corps), 4);

    const struct
    {
        const char* tag;
        const char* garrison;
        const char* headquarters;
    } garrisons[] = {{"HUN", "Szegedi helyorseg", "Honved Fovezerseg"},
                     {"CZE", "Prazska posadka", "Hlavni velitelstvi"},
                     {"ITA", "Presidio di Milano", "Comando Supremo"}};
    for (const auto& item : garrisons) {
        const CUnit* garrison = FindUnit(item.tag, item.garrison);
        ASSERT_NE(garrison, nullptr) << item.tag;
        EXPECT_EQ(garrison->GetParent(), FindUnit(item.tag, item.headquarters)) << item.tag;
    }
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// The year-ahead cases run apart from the others (their label is "year").
class YearAheadAIUnitSampleTest : public AIUnitSampleTest
{
};

// The year of `make run`: Hungary's divisions, about three along the border
// for every two of Czechoslovakia's, hold at least half of Czechoslovakia's
// provinces at the start of some month of the war. Once Hungary holds both
// its claims it offers peace; Czechoslovakia takes it within the year, Kosice
// and Uzhhorod pass to Hungary and the rest of what it held goes back.
TEST_F(YearAheadAIUnitSampleTest, HungarysWarTakesHalfOfCzechoslovakiaAndItsPeaceCedesTheClaims)
{
    m_game.StartNewGame();
    ASSERT_TRUE(m_game.m_schedule.Load(MORVANE_SCENARIO));
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1)));
    CDeclareWarAction war(LookupCountryTag("HUN"), LookupCountryTag("CZE"), m_game.GetState().GetDate());
    m_game.GetGameSession().PostCommand(war.CreateCommand().release());

    const CCountryTag hungary = LookupCountryTag("HUN");
    const CCountryTag czechoslovakia = LookupCountryTag("CZE");
    const auto heldByHungary = [&] {
        std::vector<int> held;
        for (int id = 217; id <= 224; ++id) {
            if (m_game.GetState().GetProvince(id)->GetController() == hungary)
                held.push_back(id);
        }
        return held;
    };
    std::size_t mostHeld = 0;
    for (CKovDate month(1936, 3, 1); month < CKovDate(1937, 1, 1); month.AddMonths(1)) {
        ASSERT_TRUE(m_game.RunUntil(month));
        if (hungary.GetCountry()->IsEnemy(czechoslovakia))
            mostHeld = std::max(mostHeld, heldByHungary().size());
    }
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 12, 31)));
    EXPECT_GE(mostHeld, 4u);
    EXPECT_FALSE(hungary.GetCountry()->IsEnemy(czechoslovakia));
    EXPECT_EQ(heldByHungary(), (std::vector<int>{222, 223}));
    for (int id : {222, 223})
        EXPECT_EQ(m_game.GetState().GetProvince(id)->GetOwner(), hungary) << id;
}

} // namespace
