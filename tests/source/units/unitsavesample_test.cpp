/*
 * Appends a hand-written unit tree to Germany's unit history, starts a game from it and proves
 * that a save and a load lose nothing of it. The test first checks how the units hang together,
 * then saves, loads the file into the same game state and launches again. Units are looked up by
 * name at each stage, because pointers taken before the load must not be used after it. The last
 * step saves a second time and compares the two files as a whole.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

// A tree of every level and kind: a theatre down to a division with an order
// and an unnamed third brigade, a headquarters whose inactive plan keeps an
// axis, a based fleet with a carrier and its air group and an army aboard,
// and an air group at its base.
const char* const kEveryKind = R"(
theatre = {
	name = "Test Theatre"
	location = 89
	regiment = { type = hq_brigade historical_model = 0 }
	armygroup = {
		name = "Test Army Group"
		location = 89
		regiment = { type = hq_brigade historical_model = 0 }
		army = {
			name = "Test Army"
			location = 89
			regiment = { type = hq_brigade historical_model = 0 }
			plan = { active = no path = { 89 90 } }
			corps = {
				name = "Test Corps"
				location = 89
				regiment = { type = hq_brigade historical_model = 0 }
				division = {
					name = "Test Division"
					location = 89
					move_order = { province = 90 }
					regiment = { type = infantry_brigade name = "Test Regiment" historical_model = 0 }
					regiment = { type = infantry_brigade name = "Other Regiment" historical_model = 0 }
					regiment = { type = infantry_brigade historical_model = 0 }
				}
			}
			navy = {
				name = "Test Fleet"
				location = 93
				base = 93
				ship = { type = carrier name = "Test Carrier" historical_model = 0
					air = { name = "Test Carrier Group" location = 93 wing = { type = cag name = "Test Wing" historical_model = 0 } }
				}
				ship = { type = transport_ship name = "Test Transport" historical_model = 0 }
				division = {
					name = "Test Landing Division"
					location = 93
					regiment = { type = infantry_brigade name = "Landing Regiment" historical_model = 0 }
				}
			}
			air = {
				name = "Test Air Group"
				location = 89
				base = 89
				wing = { type = tactical_bomber name = "Test Bombers" historical_model = 0 }
			}
		}
	}
}
)";

class UnitSaveSampleTest : public CSampleGameTest
{
protected:
    // Returns the first German unit of that name, or null if there is none. The country's list is
    // flat: it also holds the nested units, so a corps or a carrier's air group is found without
    // walking the tree.
    static CUnit* Find(const char* name)
    {
        const CCountry& germany = *LookupCountryTag("GER").GetCountry();
        for (const auto* node = germany.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString(name))
                return node->value;
        }
        return nullptr;
    }

    // Every unit's summed statistics by its name, which a load rebuilds from
    // the sub-units read rather than reads.
    static std::map<std::string, std::vector<int>> StatisticsByUnit()
    {
        std::map<std::string, std::vector<int>> statistics;
        const CCountry& germany = *LookupCountryTag("GER").GetCountry();
        for (const auto* node = germany.GetUnits().GetHead(); node; node = node->next) {
            // Two units of one name share an entry; their values are appended one after the other
            // in list order, so neither hides the other.
            std::vector<int>& values = statistics[node->value->GetName().GetCharPtr()];
            for (int statistic = 0; statistic < kSubUnitStatisticCount; ++statistic)
                values.push_back(node->value->GetStatistics().GetStatistic(ESubUnitStatistic(statistic)).GetRaw());
        }
        return statistics;
    }

    // Declared before the game, so it is constructed first and destroyed last and is there for the
    // game's whole life.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(UnitSaveSampleTest, AUnitTreeOfEveryKindLoadsAndSavesAgainAlike)
{
    // Append mode keeps the units the sample already has. The temporary stream closes at the end
    // of the statement, so the text is on disk before the new game starts.
    std::ofstream("history/units/GER.txt", std::ios::app) << kEveryKind;
    m_game.StartNewGame();
    m_game.SetUp(1936);
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    CUnit* landing = Find("Test Landing Division");
    CUnit* corps = Find("Test Corps");
    ASSERT_NE(landing, nullptr);
    ASSERT_NE(corps, nullptr);
    ASSERT_TRUE(landing->AsArmy()->IsOnTransport());
    // The corps passed in becomes the division's parent, as the GetParent check after the load
    // shows. The tree text cannot give this case, since there the division stands directly under
    // the fleet.
    landing->AttachChild(*corps);
    ASSERT_TRUE(landing->AsArmy()->IsOnTransport()) << "a carried army may serve under a corps";
    ASSERT_NE(Find("Test Carrier Group"), nullptr);
    ASSERT_TRUE(Find("Test Carrier Group")->IsBasedOnCarrier());
    ASSERT_NE(Find("Test Army"), nullptr);
    EXPECT_FALSE(Find("Test Army")->GetPlan().IsActive());
    WriteSaveGame(m_game.GetState(), "save games/every kind.brel");
    // Taken before the load, which refills the same game state and would leave nothing to compare
    // with.
    const auto statistics = StatisticsByUnit();

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/every kind.brel"));
    // Compared before Launch, so the sums must already be right from the load alone.
    EXPECT_EQ(StatisticsByUnit(), statistics);
    m_game.Launch();
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    ASSERT_NE(Find("Test Landing Division"), nullptr);
    EXPECT_EQ(Find("Test Landing Division")->GetParent(), Find("Test Corps"));
    // Both provinces of the axis, 89 and 90, survive although the plan is inactive.
    EXPECT_EQ(Find("Test Army")->GetPlan().GetPath().GetSize(), 2);
    EXPECT_EQ(Find("Test Fleet")->GetBase()->GetProvince()->GetId(), 93);
    WriteSaveGame(m_game.GetState(), "save games/again.brel");
    // Catches any value that changes or moves between the two saves, also one that no check above
    // names.
    EXPECT_EQ(ReadGameFile("save games/again.brel"), ReadGameFile("save games/every kind.brel"));
}

} // namespace
