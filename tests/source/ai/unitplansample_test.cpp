#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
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
        const CCountry& germany = *LookupCountryTag("GER").GetCountry();
        for (const auto* node = germany.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString("1. Armee"))
                return node->value;
        }
        return nullptr;
    }

    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(UnitPlanSampleTest, TheArmyPlanOfTheOrderOfBattleSurvivesASaveAndALoad)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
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
    const std::string saved = ReadGameFile("save games/plan.brel");
    WriteSaveGame(m_game.GetState(), "save games/again.brel");
    EXPECT_EQ(ReadGameFile("save games/again.brel"), saved);
}

} // namespace
