#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"

namespace
{

class UnitBaseSampleTest : public CSampleGameTest
{
protected:
    static CUnit* HomeFleet()
    {
        const CCountry& england = *LookupCountryTag("ENG").GetCountry();
        for (const auto* node = england.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString("Home Fleet"))
                return node->value;
        }
        return nullptr;
    }

    void Start()
    {
        m_game.StartNewGame();
        m_game.SetUp(1936);
    }

    CHeadlessGame m_game;
};

TEST_F(UnitBaseSampleTest, AFleetSavedWithoutABaseLoadsWithoutOneAndGoesOnAsTheUnbrokenGame)
{
    Start();
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 3)));
    ASSERT_NE(HomeFleet(), nullptr);
    HomeFleet()->SetBase(nullptr);
    WriteSaveGame(m_game.GetState(), "save games/unbased.brel");
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 5)));
    WriteSaveGame(m_game.GetState(), "save games/without stop.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/unbased.brel"));
    ASSERT_NE(HomeFleet(), nullptr);
    EXPECT_EQ(HomeFleet()->GetBase(), nullptr);
    m_game.Launch();
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 5)));
    WriteSaveGame(m_game.GetState(), "save games/after load.brel");
    EXPECT_EQ(ReadGameFile("save games/after load.brel"),
              ReadGameFile("save games/without stop.brel"));
}

} // namespace
