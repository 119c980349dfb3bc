/*
 * Checks the fleet rules of the naval AI: which ships a fleet gives away, which fleets may join,
 * when a fleet must go home and which enemy it may intercept. The fixture builds fleets in
 * kOpenSea from lists of definition keys and turns the answers into keys or ship counts, so that
 * the split and join rules can be written as tables of cases. The return test instead wears down
 * one live ship step by step, so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/ai/aiunitnavy.h"
#include "source/units/subunit.h"
#include "tests/source/ai/airnavalworld.h"

namespace
{

class AIUnitNavyTest : public CAirNavalWorldTest
{
protected:
    // The keys keep the order in which the ships were chosen, and the split test compares them
    // position by position.
    std::vector<CString> Leaving(const std::vector<const char*>& ships, bool landing)
    {
        std::vector<CString> names;
        for (const CSubUnit* ship : ChooseShipsToSplit(MakeGroup<CNavy>(kOpenSea, ships), landing))
            names.push_back(ship->GetDefinition().GetKey());
        return names;
    }

    TShipCounts Ships(const std::vector<const char*>& ships) { return CountShips(MakeGroup<CNavy>(kOpenSea, ships)); }
};

TEST_F(AIUnitNavyTest, AMixedFleetGivesAwayTheShipsItsTableDoesNotKeep)
{
    struct Case
    {
        std::vector<const char*> ships;
        bool landing;
        std::vector<const char*> leaving;
    };
    // Four carriers give away one, so three stay; one transport with three destroyers gives away
    // one destroyer, so two stay. When landing, transports leave a destroyer behind, but a fleet
    // of transports alone gives away nothing.
    const std::vector<Case> cases = {
        {{"carrier", "carrier", "battleship"}, false, {"battleship"}},
        {{"battleship", "carrier", "carrier"}, false, {"battleship"}},
        {{"carrier", "carrier", "carrier", "carrier"}, false, {"carrier"}},
        {{"transport_ship", "destroyer"}, false, {}},
        {{"transport_ship", "transport_ship", "destroyer"}, true, {"transport_ship", "transport_ship"}},
        {{"transport_ship", "destroyer", "destroyer", "destroyer"}, false, {"destroyer"}},
        {{"submarine", "destroyer"}, false, {"submarine"}},
        {{"transport_ship"}, true, {}},
        {{"transport_ship", "transport_ship"}, true, {}},
    };
    for (const Case& c : cases) {
        const std::vector<CString> leaving = Leaving(c.ships, c.landing);
        // A differing size ends the test here, before the loop could index past the end of the
        // expected list.
        ASSERT_EQ(leaving.size(), c.leaving.size()) << c.ships.front();
        for (std::size_t index = 0; index < leaving.size(); ++index)
            EXPECT_EQ(leaving[index], CString(c.leaving[index]));
    }
}

TEST_F(AIUnitNavyTest, SmallFleetsJoinOnlyWithinTheLimitsOfTheirKinds)
{
    struct Case
    {
        std::vector<const char*> own;
        std::vector<const char*> other;
        bool join;
    };
    // The limits count both fleets together: two submarines and two make four and may join, while
    // two and three make five and may not.
    const std::vector<Case> cases = {
        {{"destroyer"}, {"destroyer"}, true},
        {{"destroyer", "destroyer"}, {"destroyer"}, false},
        {{"submarine", "submarine"}, {"submarine", "submarine"}, true},
        {{"submarine", "submarine"}, {"submarine", "submarine", "submarine"}, false},
        {{"submarine"}, {"destroyer"}, false},
        {{"carrier"}, {"battleship"}, false},
        {{"battleship"}, {"battleship"}, true},
        {{"battleship", "battleship"}, {"battleship"}, false},
        {{"destroyer"}, {"transport_ship"}, false},
        {{"transport_ship"}, {"transport_ship"}, true},
        {{"transport_ship"}, {"battleship"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayJoinFleets(Ships(c.own), Ships(c.other)), c.join) << c.own.front() << " + " << c.other.front();
}

TEST_F(AIUnitNavyTest, OneShipWornOutSendsItsFleetHome)
{
    CNavy& fleet = MakeGroup<CNavy>(kOpenSea, {"destroyer", "destroyer"});
    EXPECT_FALSE(MustFleetReturn(fleet));
    // Only the head ship is changed, so the other destroyer cannot be what sends the fleet home.
    CSubUnit& ship = *fleet.GetSubUnitList().GetHeadData();
    ship.SetStrength(CFixedPoint(60));
    EXPECT_FALSE(MustFleetReturn(fleet)) << "damaged, not worn out";
    ship.SetStrength(CFixedPoint(45));
    EXPECT_TRUE(MustFleetReturn(fleet));
    // Strength goes back up first, so that the last check rests on organisation alone.
    ship.SetStrength(CFixedPoint(100));
    ship.SetOrganisation(CFixedPoint(20));
    EXPECT_TRUE(MustFleetReturn(fleet)) << "organisation below three quarters";
}

TEST_F(AIUnitNavyTest, EnemyFleetsAreInterceptedUpToHalfAsStrongAgain)
{
    // The bound is inclusive: 15 against 10 is exactly one and a half times. With a second
    // strength of zero even 1 is too much.
    EXPECT_TRUE(MayIntercept(15.0f, 10.0f));
    EXPECT_FALSE(MayIntercept(15.5f, 10.0f));
    EXPECT_FALSE(MayIntercept(1.0f, 0.0f));
}

} // namespace
