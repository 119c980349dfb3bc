/*
 * Plays the war events of the sample game's history against a started headless game. For each war
 * it sets the date by hand, evaluates the trigger, runs the first option and looks at the
 * declarer's enemies. The game must be started first, since the events, countries and date all
 * come from it.
 */
#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/events/event.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/script/eventscope.h"
#include "tests/source/game/samplegame.h"

namespace
{

class SampleWarEventsTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

// The wars the sample's history starts: each opens on its month, declares
// on its enemy with the AI's option and fires only once.
struct CWarEventCase
{
    int id;
    const char* declarer;
    const char* enemy;
    CKovDate lastClosedDay;
    CKovDate opens;
};

TEST_F(SampleWarEventsTest, EachWarOfTheHistoryOpensOnItsMonthAndDeclaresOnce)
{
    const CWarEventCase cases[] = {
        {1006, "BUL", "YUG", CKovDate(1936, 9, 30), CKovDate(1936, 10, 1)},
        {1007, "HUN", "CZE", CKovDate(1939, 2, 28), CKovDate(1939, 3, 1)},
        {1008, "GER", "POL", CKovDate(1939, 8, 31), CKovDate(1939, 9, 1)},
    };
    m_game.StartNewGame();
    for (const CWarEventCase& c : cases) {
        CEvent& event = *LookupEvent(c.id);
        const CCountryTag declarer = LookupCountryTag(c.declarer);
        CEventScope scope(7);
        scope.SetCountry(declarer);
        // The last closed day is the day right before the opening one, so the pair pins the exact
        // boundary: 1939.8.31 is refused and 1939.9.1 accepted.
        GetCurrentGameState().SetDate(c.lastClosedDay);
        EXPECT_FALSE(event.CheckTrigger(scope)) << c.id;
        GetCurrentGameState().SetDate(c.opens);
        ASSERT_TRUE(event.CheckTrigger(scope)) << c.id;
        event.ExecuteOption(scope, 0);
        EXPECT_TRUE(declarer.GetCountry()->IsEnemy(LookupCountryTag(c.enemy))) << c.id;
        // The date hasn't moved since the trigger held, so only the executed option can have
        // closed it.
        EXPECT_FALSE(event.CheckTrigger(scope)) << c.id;
    }
}

} // namespace
