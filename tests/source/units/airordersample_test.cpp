/*
 * Plays the sample game into the middle of a bombing raid, saves it there, and checks that going
 * on from the file ends in the same save as going on without a stop. The bombers get their mission
 * through the set-order command, and the file is written only once they are bombing, so the state
 * of a running raid is part of what has to survive.
 */
#include <gtest/gtest.h>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/units/airorder.h"
#include "source/units/unit.h"
#include "source/units/unitcommands.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

const int kTirana = 251;

class AirOrderSampleTest : public CSampleGameTest
{
protected:
    // The sample's Italian bombers in Bari, sent to strike Tirana.
    CUnit* SendBombers()
    {
        // The cast gives null both for an unknown id and for an object that is no unit.
        auto* bombers = dynamic_cast<CUnit*>(LookupPersistentObject(CID{41, 900101}));
        if (!bombers)
            return nullptr;
        CSetOrderCommand command(*bombers, kKeywordStrategicBomb, kTirana, CKovDate(), CKovDate(), CID());
        command.SetEndDate(CKovDate(1937, 1, 1));
        command.SetTime(2);
        command.AddObjective(kTirana);
        command.Execute();
        return bombers;
    }

    CHeadlessGame m_game;
};

TEST_F(AirOrderSampleTest, AGameSavedInTheMiddleOfARaidGoesOnAsTheUnbrokenOne)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2)));
    CUnit* bombers = SendBombers();
    ASSERT_NE(bombers, nullptr);
    ASSERT_EQ(bombers->GetOrderType(), kKeywordStrategicBomb);
    CKovDate date = m_game.GetState().GetDate();
    // Single hours stop the game at the first one of bombing; the bound of 48 keeps a raid that
    // never arrives from running on.
    for (int hour = 0; hour < 48 && !bombers->IsInBombing(); ++hour) {
        date.AddHours(1);
        ASSERT_TRUE(m_game.RunUntil(date));
    }
    ASSERT_TRUE(bombers->IsInBombing()) << "the bombers reach Tirana";
    EXPECT_EQ(bombers->GetLocation(), kTirana);
    WriteSaveGame(m_game.GetState(), "save games/raid.brel");

    // The date has moved along with the game, so this is 30 hours after the save.
    date.AddHours(30);
    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/raid.brel", date);
    EXPECT_TRUE(SameSaves(loaded, unbroken));
}

} // namespace
