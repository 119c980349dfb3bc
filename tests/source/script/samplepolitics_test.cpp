/*
 * Runs option 0 of event 1004 in England's scope on the sample game and checks that the head of
 * state's post passes from minister 101 to minister 102.
 */
#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/economy/governmentposition.h"
#include "source/economy/minister.h"
#include "source/events/event.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/script/eventscope.h"
#include "tests/source/game/samplegame.h"

namespace
{

class SamplePoliticsTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

TEST_F(SamplePoliticsTest, TheAbdicationHandsTheHeadOfStateToTheHeadOfGovernment)
{
    m_game.StartNewGame();
    CCountry& england = *LookupCountryTag("ENG").GetCountry();
    const CGovernmentPosition& head = *GetGovernmentPositionDataBase().GetByName("head_of_state");
    // Minister 101 must hold the post beforehand, or the final check would not show a change.
    ASSERT_EQ(england.GetMinister(head), FindMinister(101));
    GetCurrentGameState().SetDate(CKovDate(1936, 12, 5));
    CEventScope scope(7);
    scope.SetCountry(england.GetCountryTag());
    LookupEvent(1004)->ExecuteOption(scope, 0);
    EXPECT_EQ(england.GetMinister(head), FindMinister(102));
}

} // namespace
