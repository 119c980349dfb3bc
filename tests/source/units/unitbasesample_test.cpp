/*
 * Plays the sample game without a display to see how a fleet comes by its base and what a save
 * does to a fleet that has none. The fixture starts a 1936 game and finds units by country tag and
 * name. The second test looks the fleet up anew after loading and does not keep a pointer across
 * the load.
 */
#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

class UnitBaseSampleTest : public CSampleGameTest
{
protected:
    // Gives the first unit of that name in the country's list, or null when none matches, so
    // callers assert on the result before using it.
    static CUnit* Find(const char* tag, const char* name)
    {
        const CCountry& country = *LookupCountryTag(tag).GetCountry();
        for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString(name))
                return node->value;
        }
        return nullptr;
    }

    static CUnit* HomeFleet() { return Find("ENG", "Home Fleet"); }

    void Start()
    {
        m_game.StartNewGame();
        m_game.SetUp(1936);
    }

    CHeadlessGame m_game;
};

// The order of battle gives Poland's fleet no base: the new game gives it
// the nearest naval base of Poland, the port it lies in.
TEST_F(UnitBaseSampleTest, AFleetOfTheOrderOfBattleWithoutABaseTakesTheNearest)
{
    Start();
    const CUnit* fleet = Find("POL", "Polish Navy");
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(fleet->GetBase(), nullptr);
    EXPECT_EQ(fleet->GetBase()->GetProvince(), fleet->GetLocationProvince());
    EXPECT_FALSE(fleet->GetBase()->IsCarrier());
}

TEST_F(UnitBaseSampleTest, AFleetSavedWithoutABaseLoadsWithoutOneAndGoesOnAsTheUnbrokenGame)
{
    Start();
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 3)));
    ASSERT_NE(HomeFleet(), nullptr);
    // Both runs go on from this state: the days to 5 January are played once straight through and
    // once from the save.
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
    EXPECT_TRUE(SameSaves(ReadGameFile("save games/after load.brel"), ReadGameFile("save games/without stop.brel")));
}

} // namespace
