#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/economy/construction.h"
#include "source/economy/law.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample game run by the sample AI scripts.
class LuaAIScriptsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
    }

    static CCountry& Country(const char* tag) { return *CCountryDataBase::GetTag(tag).GetCountry(); }

    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(LuaAIScriptsTest, TheMinistersFollowTheirCountrysLeaningByCommand)
{
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 25)));
    EXPECT_EQ(m_log.GetLines(LOG_KERNEL_DEBUG), std::vector<std::string>()) << "no Lua errors";

    const CCountry& germany = Country("GER");
    EXPECT_EQ(germany.GetProductionSlider(1), CFixedPoint(45));
    EXPECT_EQ(germany.GetLeadershipSlider(3), CFixedPoint(50));
    const CLawGroup* conscription = GetLawDataBase().GetLawGroupByName(CString("conscription_law"));
    ASSERT_NE(conscription, nullptr);
    EXPECT_EQ(germany.GetLaw(*conscription)->GetKey(), CString("two_year_draft"));

    // Poland's queue was empty: its production minister ordered a unit.
    const CList<CConstruction*>& queue = Country("POL").GetProductionQueue();
    ASSERT_FALSE(queue.IsEmpty());
    EXPECT_NE(dynamic_cast<const CMilitaryConstruction*>(queue.GetHeadData()), nullptr);

    const CCountryTag czechoslovakia = CCountryDataBase::GetTag("CZE");
    EXPECT_TRUE(Country("HUN").GetStrategy().IsPreparingWarWith(czechoslovakia));
}

TEST_F(LuaAIScriptsTest, APreparedWarIsGivenUpOnceItIsFought)
{
    const CCountryTag czechoslovakia = CCountryDataBase::GetTag("CZE");
    CCountry& hungary = Country("HUN");
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 20)));
    ASSERT_TRUE(hungary.GetStrategy().IsPreparingWarWith(czechoslovakia));
    CDeclareWarAction declaration(hungary.GetCountryTag(), czechoslovakia, m_game.GetState().GetDate());
    m_game.GetGameSession().PostCommand(declaration.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 20)));
    EXPECT_FALSE(hungary.GetStrategy().IsPreparingWarWith(czechoslovakia));
    EXPECT_EQ(m_log.GetLines(LOG_KERNEL_DEBUG), std::vector<std::string>());
}

} // namespace
