/*
 * Pins down the limits by which the AI splits and joins air groups, sends worn wings home, times
 * ground attacks and picks bombing targets. Most tests walk a table of cases and hand each row to
 * the function under test. The fixture turns lists of wing keys into German-side groups in
 * Westmark, so a row needs only names and the expected answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/ai/aimissionorder.h"
#include "source/ai/aiunitair.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "tests/source/ai/airnavalworld.h"

namespace
{

class AIUnitAirTest : public CAirNavalWorldTest
{
protected:
    // Returns keys instead of wing pointers, in the order ChooseWingsToSplit gives them, so a row
    // can be compared by name.
    std::vector<CString> Leaving(const std::vector<const char*>& wings)
    {
        std::vector<CString> names;
        for (const CSubUnit* wing : ChooseWingsToSplit(MakeGroup<CAir>(kWestmark, wings)))
            names.push_back(wing->GetDefinition().GetKey());
        return names;
    }

    TWingCounts Wings(const std::vector<const char*>& wings) { return CountWings(MakeGroup<CAir>(kWestmark, wings)); }
};

// The kind higher in the table stays, whatever the order of the wings.
TEST_F(AIUnitAirTest, AMixedGroupGivesAwayTheWingsItsTableDoesNotKeep)
{
    struct Case
    {
        std::vector<const char*> wings;
        std::vector<const char*> leaving;
    };
    // Four strategic bombers lose one and keep three, while three tactical bombers lose one and
    // keep two. An empty list means the whole group stays together.
    const std::vector<Case> cases = {
        {{"tactical_bomber", "tactical_bomber", "cas"}, {"cas"}},
        {{"cas", "tactical_bomber", "tactical_bomber"}, {"cas"}},
        {{"tactical_bomber", "cas", "tactical_bomber"}, {"cas"}},
        {{"strategic_bomber", "strategic_bomber", "strategic_bomber", "strategic_bomber"}, {"strategic_bomber"}},
        {{"interceptor", "interceptor", "interceptor"}, {}},
        {{"interceptor", "tactical_bomber"}, {"interceptor"}},
        {{"tactical_bomber", "tactical_bomber", "tactical_bomber"}, {"tactical_bomber"}},
    };
    for (const Case& c : cases) {
        const std::vector<CString> leaving = Leaving(c.wings);
        // The sizes must match before the loop below indexes c.leaving, or a surplus wing would
        // read past its end. The message takes the first wing, so each row needs at least one.
        ASSERT_EQ(leaving.size(), c.leaving.size()) << c.wings.front();
        for (std::size_t index = 0; index < leaving.size(); ++index)
            EXPECT_EQ(leaving[index], CString(c.leaving[index]));
    }
}

TEST_F(AIUnitAirTest, SmallGroupsJoinOnlyWithinTheLimitsOfTheirKinds)
{
    struct Case
    {
        std::vector<const char*> first;
        std::vector<const char*> second;
        bool join;
    };
    // The limit applies to the sum: two interceptors and one make three and join, two and two make
    // four and do not. Some kinds do not join even as single wings.
    const std::vector<Case> cases = {
        {{"interceptor", "interceptor"}, {"interceptor", "interceptor"}, false},
        {{"interceptor", "interceptor"}, {"interceptor"}, true},
        {{"interceptor", "interceptor"}, {"tactical_bomber"}, false},
        {{"tactical_bomber"}, {"tactical_bomber"}, true},
        {{"tactical_bomber"}, {"naval_bomber"}, false},
        {{"cas"}, {"cas"}, true},
        {{"cas", "cas"}, {"cas"}, false},
        {{"strategic_bomber"}, {"strategic_bomber", "strategic_bomber"}, true},
        {{"cag"}, {"cag"}, false},
        {{"multi_role"}, {"multi_role"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayJoinAirUnits(Wings(c.first), Wings(c.second)), c.join) << c.first.front() << " + " << c.second.front();
}

TEST_F(AIUnitAirTest, AWingsStrengthSendsItsGroupHomeBelowItsStancesShare)
{
    struct Case
    {
        int stance;
        int strength;
        bool carrier;
        bool returns;
    };
    // The comparison is strict, so a wing exactly at the threshold stays out. At stance 0,
    // strength 750 lies below the full threshold but not below the halved one.
    const std::vector<Case> cases = {
        {3, 400, false, false}, // blitz
        {0, 750, false, true},  // prepare
        {0, 750, true, false},  // halved on a carrier
        {2, 499, false, true},  // attack
    };
    for (const Case& c : cases) {
        const CAirFatigue fatigue = GetAirFatigueThresholds(c.stance, c.carrier);
        EXPECT_EQ(c.strength < fatigue.returnStrength, c.returns) << c.stance;
    }
}

TEST_F(AIUnitAirTest, AGroundAttackNeedsThreeHoursOfDaylightLeft)
{
    // The arguments are dusk, dawn and the present hour: 15 + 3 just reaches dusk at 18, while 16
    // + 3 passes it.
    EXPECT_TRUE(IsGroundAttackHour(18, 6, 15));
    EXPECT_FALSE(IsGroundAttackHour(18, 6, 16));
    EXPECT_FALSE(IsGroundAttackHour(18, 6, 20));
    EXPECT_FALSE(IsGroundAttackHour(18, 20, 19)) << "between dusk and dawn";
}

TEST_F(AIUnitAirTest, WithABombInStockOnlyTheEnemysCoresAreTargets)
{
    DeclareWar(kGer, kFra);
    SetHolders(kEastmark, kFra, kFra);
    SetHolders(kIsle, kFra, kFra);
    // Both French provinces are enemy-held, but only Eastmark is given a French core, which
    // separates the two results below.
    Province(kEastmark).AddCore(Tag(kFra), false);
    CList<CProvince*> candidates;
    for (int id : {kWestmark, kEastmark, kIsle})
        candidates.AddTail(&Province(id));
    CCountry& germany = Country(kGer);
    EXPECT_EQ(ChooseBombingTargets(germany, candidates).size(), 2u) << "no bomb: every enemy province";
    germany.SetNukes(CFixedPoint(1));
    const std::vector<const CProvince*> targets = ChooseBombingTargets(germany, candidates);
    // Stops the test on an empty result, since front() on an empty vector is undefined.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets.front(), &Province(kEastmark));
}

} // namespace
