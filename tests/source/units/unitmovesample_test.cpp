#include <gtest/gtest.h>

#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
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
    // The sample's German division ordered from Dresden to Leipzig.
    static CUnit* MovingDivision()
    {
        const CCountry& germany = *LookupCountryTag("GER").GetCountry();
        for (const auto* node = germany.GetUnits().GetHead(); node; node = node->next) {
            const COrder* order = node->value->GetOrder();
            if (order && order->GetType() == kKeywordMoveOrder)
                return node->value;
        }
        return nullptr;
    }

    void RunHours(int hours)
    {
        CKovDate date = m_game.GetState().GetDate();
        date.AddHours(hours);
        ASSERT_TRUE(m_game.RunUntil(date));
    }

    // The sample game saved in the fifth hour of the division's march.
    void StartAndSaveOnTheMarch()
    {
        m_game.StartNewGame();
        m_game.SetUp(1936);
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 5)));
        const CUnit* division = MovingDivision();
        ASSERT_NE(division, nullptr);
        ASSERT_TRUE(division->IsMoving());
        WriteSaveGame(m_game.GetState(), "save games/marching.brel");
    }

    void ExpectTheLoadedGameToGoOnAsTheUnbrokenOne(const CKovDate& later)
    {
        const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/marching.brel", later);
        EXPECT_EQ(loaded, unbroken);
    }

    CHeadlessGame m_game;
};

TEST_F(UnitMoveSampleTest, TheDivisionSetsOutOnItsStartDayAndArrivesAtTheHourItEstimated)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    CUnit* division = MovingDivision();
    ASSERT_NE(division, nullptr);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 23)));
    EXPECT_EQ(division->GetLocation(), kDresden);
    EXPECT_FALSE(division->IsMoving()) << "it waits for its start date";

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
    RunHours(1);
    EXPECT_EQ(MovingDivision(), nullptr) << "the finished order gives way to the null order";
}

TEST_F(UnitMoveSampleTest, AGameSavedWhileTheDivisionMarchesGoesOnAsTheUnbrokenOneThroughItsArrival)
{
    StartAndSaveOnTheMarch();
    ExpectTheLoadedGameToGoOnAsTheUnbrokenOne(CKovDate(1936, 1, 3, 23));
    EXPECT_EQ(MovingDivision(), nullptr) << "arrived within the day";
}

TEST_F(UnitMoveSampleTest, AGameSavedWhileTheDivisionMarchesGoesOnAsTheUnbrokenOneForThirtyDays)
{
    StartAndSaveOnTheMarch();
    ExpectTheLoadedGameToGoOnAsTheUnbrokenOne(CKovDate(1936, 2, 2, 5));
}

} // namespace
