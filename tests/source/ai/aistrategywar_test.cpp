#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/map/area.h"
#include "tests/source/units/unitworld.h"

namespace
{

// France holds Stonepeak, Lakeland and Eastmark, Germany the rest of the
// land: Westmark and Sandreach both face Eastmark, and Highcrag meets
// Stonepeak only across an impassable link.
class ReadyForWarTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        for (int id : {kStonepeak, kLakeland, kEastmark})
            SetHolders(id, kFra, kFra);
        BuildAllOwnerAreas();
    }

    void TearDown() override
    {
        m_armies.clear();
        CUnitWorldTest::TearDown();
    }

    void PlaceArmies(int country, int province, int count)
    {
        for (int index = 0; index < count; ++index) {
            m_armies.push_back(std::make_unique<CArmy>());
            Place(*m_armies.back(), country, province);
        }
    }

    static bool GermanyIsReady() { return Country(kGer).GetStrategy().IsReadyForWar(Tag(kFra)); }

private:
    std::vector<std::unique_ptr<CArmy>> m_armies;
};

TEST_F(ReadyForWarTest, ArmiesFacingTheTargetAcrossTheBorderAreWeighed)
{
    EXPECT_TRUE(GermanyIsReady()) << "no armies on either side";
    PlaceArmies(kFra, kStonepeak, 3);
    EXPECT_TRUE(GermanyIsReady()) << "an impassable link faces nobody";
    PlaceArmies(kFra, kEastmark, 2);
    EXPECT_FALSE(GermanyIsReady());
    PlaceArmies(kGer, kNorthcape, 5);
    EXPECT_FALSE(GermanyIsReady()) << "armies away from the border do not count";
    // Westmark lies on a land and a coastal border but counts once.
    PlaceArmies(kGer, kWestmark, 1);
    EXPECT_FALSE(GermanyIsReady());
    // Eastmark faces both German provinces but counts once.
    PlaceArmies(kGer, kSandreach, 1);
    EXPECT_TRUE(GermanyIsReady());
}

} // namespace
