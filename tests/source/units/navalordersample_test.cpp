/*
 * Runs the sample game to show that a patrol saved in the middle of its tour continues after a
 * load exactly as it does without the break. The order goes in through the set-order command, and
 * two later saves are compared.
 */
#include <gtest/gtest.h>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/units/unit.h"
#include "source/units/unitcommands.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

const int kSouthernAdriatic = 396;

class NavalOrderSampleTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

TEST_F(NavalOrderSampleTest, APatrolSavedOnItsTourGoesOnAsTheUnbrokenOne)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2)));
    auto* fleet = dynamic_cast<CUnit*>(LookupPersistentObject(CID{41, 900105}));
    ASSERT_NE(fleet, nullptr) << "the sample's destroyers at Bari";
    CSetOrderCommand command(*fleet, kKeywordPatrol, kSouthernAdriatic, CKovDate(), CKovDate(), CID());
    command.SetEndDate(CKovDate(1937, 1, 1));
    command.Execute();
    ASSERT_EQ(fleet->GetOrderType(), kKeywordPatrol);
    CKovDate date = m_game.GetState().GetDate();
    date.AddHours(20);
    ASSERT_TRUE(m_game.RunUntil(date));
    WriteSaveGame(m_game.GetState(), "save games/patrol.brel");

    // The save falls 20 hours after the order and the comparison 40 hours after that, so both runs
    // have 60 hours of patrol behind them, one of them with a load in between.
    date.AddHours(40);
    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/patrol.brel", date);
    EXPECT_TRUE(SameSaves(loaded, unbroken));
}

} // namespace
