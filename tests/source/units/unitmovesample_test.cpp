/*
 * Plays the sample game and follows one German division on its march from Dresden to Leipzig. One
 * test checks the hours of departure and arrival against the division's own estimate. The others
 * save the game in mid-march and compare a run continued from that save with an unbroken run to
 * the same date. Start must come first in each test, as it builds the game in which MovingDivision
 * looks up the unit.
 */
#include <gtest/gtest.h>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

const int kDresden = 99;
const int kLeipzig = 98;

class UnitMoveSampleTest : public CSampleGameTest
{
protected:
    // The sample's German division ordered from Dresden to Leipzig, while
    // that order stands.
    static CUnit* MovingDivision()
    {
        // The division is looked up by its persistent ID on each call. The result is null if the
        // object is absent, is no unit or has any other order, so the tests read null as the end
        // of the march.
        auto* division = dynamic_cast<CUnit*>(LookupPersistentObject(CID{41, 900004}));
        const COrder* order = division ? division->GetOrder() : nullptr;
        return order && order->GetType() == kKeywordMoveOrder ? division : nullptr;
    }

    // Germany is led from another machine, so that no AI of its own gives
    // the division other orders.
    void Start()
    {
        m_game.StartNewGame();
        // The controller is set after the new game exists and before SetUp, so the scenario is set
        // up with Germany already led remotely.
        m_game.GetState().SetController(LookupCountryTag("GER"), CGameState::kRemoteController);
        m_game.SetUp(1936);
    }

    void RunHours(int hours)
    {
        CKovDate date = m_game.GetState().GetDate();
        date.AddHours(hours);
        ASSERT_TRUE(m_game.RunUntil(date));
    }

    // The sample game saved halfway through the division's march.
    void StartAndSaveOnTheMarch()
    {
        Start();
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 1)));
        const CUnit* division = MovingDivision();
        ASSERT_NE(division, nullptr);
        int hours = 0;
        // Counts the whole hours left until the estimated arrival. With 5 left, the game runs 2
        // more; at least 2 are required, so that the save falls after some marching and before the
        // arrival.
        for (CKovDate date = m_game.GetState().GetDate(); date < division->GetEstimatedArrival(); date.AddHours(1))
            ++hours;
        ASSERT_GE(hours, 2);
        RunHours(hours / 2);
        ASSERT_TRUE(division->IsMoving());
        WriteSaveGame(m_game.GetState(), "save games/marching.brel");
    }

    void ExpectTheLoadedGameToGoOnAsTheUnbrokenOne(const CKovDate& later)
    {
        const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/marching.brel", later);
        EXPECT_TRUE(SameSaves(loaded, unbroken));
    }

    CHeadlessGame m_game;
};

TEST_F(UnitMoveSampleTest, TheDivisionSetsOutOnItsStartDayAndArrivesAtTheHourItEstimated)
{
    Start();
    CUnit* division = MovingDivision();
    ASSERT_NE(division, nullptr);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 23)));
    EXPECT_EQ(division->GetLocation(), kDresden);
    EXPECT_FALSE(division->IsMoving()) << "it waits for its start date";

    // Two hours after 23:00 on 2 January it is 01:00 on the 3rd, past the start date.
    RunHours(2);
    ASSERT_TRUE(division->IsMoving());
    const CKovDate arrival = division->GetEstimatedArrival();
    CKovDate before = arrival;
    before.AddHours(-1);
    ASSERT_TRUE(m_game.RunUntil(before));
    EXPECT_EQ(division->GetLocation(), kDresden);
    ASSERT_TRUE(m_game.RunUntil(arrival));
    EXPECT_EQ(division->GetLocation(), kLeipzig);
    EXPECT_FALSE(division->IsMoving());
    // On arrival the order still stands; it takes one more hour to be replaced.
    RunHours(1);
    EXPECT_EQ(MovingDivision(), nullptr) << "the finished order gives way to the null order";
}

TEST_F(UnitMoveSampleTest, AGameSavedWhileTheDivisionMarchesGoesOnAsTheUnbrokenOneThroughItsArrival)
{
    ASSERT_NO_FATAL_FAILURE(StartAndSaveOnTheMarch());
    ExpectTheLoadedGameToGoOnAsTheUnbrokenOne(CKovDate(1936, 1, 3, 23));
    EXPECT_EQ(MovingDivision(), nullptr) << "arrived within the day";
}

TEST_F(UnitMoveSampleTest, AGameSavedWhileTheDivisionMarchesGoesOnAsTheUnbrokenOneForThirtyDays)
{
    ASSERT_NO_FATAL_FAILURE(StartAndSaveOnTheMarch());
    ExpectTheLoadedGameToGoOnAsTheUnbrokenOne(CKovDate(1936, 2, 2, 5));
}

} // namespace
