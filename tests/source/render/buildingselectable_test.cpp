#include "source/render/buildingselectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/map/port.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/units/unitworld.h"

namespace
{

// Germany plays; Westmark is its harbour.
class BuildingSelectableTest : public CUnitWorldTest
{
protected:
    CSelectable* Pick(const char* building) { return GetBuildingSelectable(Harbour(), Building(building)); }

    CProvince& Harbour() { return Province(kWestmark); }

    // A fleet of the country in the harbour, on the player's screen.
    CNavy& Dock(int country)
    {
        m_fleets.push_back(std::make_unique<CNavy>());
        CNavy& fleet = *m_fleets.back();
        fleet.SetIdler(m_screen.get());
        Place(fleet, country, kWestmark);
        return fleet;
    }

    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        m_screen = std::make_unique<CPlayerIdler>(Tag(kGer));
    }

    void TearDown() override
    {
        m_fleets.clear();
        CUnitWorldTest::TearDown();
    }

    std::unique_ptr<CPlayerIdler> m_screen;
    std::vector<std::unique_ptr<CNavy>> m_fleets;
};

// A click on the harbour steps through the fleets lying there while the
// first is the player's; the naval base stands in for an empty harbour.
TEST_F(BuildingSelectableTest, TheHarbourIsPickedWhileThePlayersFleetLiesFirstInIt)
{
    ASSERT_NE(Harbour().GetPort(), nullptr);
    CSelectable* const navalBase = Harbour().GetNavalBase();
    CSelectable* const airBase = Harbour().GetAirBase();
    EXPECT_EQ(Pick("naval_base"), navalBase) << "an empty harbour";
    EXPECT_EQ(Pick("air_base"), airBase);
    EXPECT_EQ(Pick("fort"), &Harbour());
    CNavy& foreign = Dock(kFra);
    EXPECT_EQ(Pick("naval_base"), navalBase) << "no fleet of the player's first";
    foreign.SetLocation(nullptr);
    Dock(kGer);
    CSelectable* const port = Harbour().GetPort();
    EXPECT_EQ(Pick("naval_base"), port);
}

} // namespace
