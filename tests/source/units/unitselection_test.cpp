#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "source/config/selection.h"
#include "source/game/player.h"
#include "source/map/port.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/combat/combatworld.h"

namespace {

// Air groups based in Westmark, shown on the screen of Germany's player,
// the local one.
class UnitSelectionTest : public CCombatWorldTest
{
protected:
    void SetUp() override
    {
        CCombatWorldTest::SetUp();
        GetCurrentGameState().GetLocalPlayer().tag = Tag(kGer);
        m_screen = std::make_unique<CPlayerIdler>(Tag(kGer));
    }

    // The selection lets its units go before they are deleted.
    void TearDown() override
    {
        GetCurrentGameState().SetIdler(nullptr);
        m_selection.Clear();
        CCombatWorldTest::TearDown();
    }

    CAir& Based(int country, const char* name)
    {
        CAir& planes = Deploy<CAir>(country, kWestmark);
        planes.SetName(name);
        planes.SetIdler(m_screen.get());
        planes.SetBase(Base());
        return planes;
    }

    CUnitBaseProvince* Base() { return Province(kWestmark).GetAirBase(); }

    // The names of the selected units after a click on the base.
    std::string Click() { return Click(*Base(), Base()->GetUnits()); }

    // The names of the selected units after a click on the object.
    std::string Click(CSelectable& object, const CList<CUnit*>& units)
    {
        m_selection.Clear();
        m_selection.Add(&object);
        std::string names;
        for (const auto* node = units.GetHead(); node; node = node->next) {
            if (node->value->IsSelected())
                names += node->value->GetName().GetCharPtr();
        }
        return names;
    }

    std::unique_ptr<CPlayerIdler> m_screen;
    CSelection m_selection;
};

TEST_F(UnitSelectionTest, OnlyTheLocalPlayersUnitsOnAScreenAreSelected)
{
    CArmy& own = Deploy(kGer, kWestmark);
    CArmy& foreign = Deploy(kFra, kWestmark);
    EXPECT_FALSE(own.CanBeSelected()) << "on no screen";
    own.SetIdler(m_screen.get());
    foreign.SetIdler(m_screen.get());
    EXPECT_TRUE(own.CanBeSelected());
    EXPECT_FALSE(foreign.CanBeSelected());
    const CAir& planes = Deploy<CAir>(kGer, kWestmark);
    EXPECT_EQ(own.GetSelectableType(), 0);
    EXPECT_EQ(Deploy<CNavy>(kGer, kOpenSea).GetSelectableType(), 1);
    EXPECT_EQ(planes.GetSelectableType(), 2);
}

// The game's screen reaches every unit through its country, also one raised
// later, and leaves them all with it.
TEST_F(UnitSelectionTest, TheGameHandsItsScreenToEveryCountrysUnits)
{
    CArmy& own = Deploy(kGer, kWestmark);
    CArmy& foreign = Deploy(kFra, kWestmark);
    GetCurrentGameState().SetIdler(m_screen.get());
    EXPECT_TRUE(own.CanBeSelected());
    EXPECT_FALSE(foreign.CanBeSelected());
    EXPECT_TRUE(m_selection.CanAdd(&own));
    EXPECT_TRUE(Deploy(kGer, kNorthcape).CanBeSelected()) << "raised on the screen";
    GetCurrentGameState().SetIdler(nullptr);
    EXPECT_FALSE(own.CanBeSelected());
}

// The armies aboard a fleet are shown, and selectable, on the fleet's screen;
// air units pass theirs to no one.
TEST_F(UnitSelectionTest, AFleetPutsItsCargoOnItsScreen)
{
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    CArmy& aboard = Deploy(kGer, kOpenSea);
    fleet.LoadUnit(aboard);
    fleet.SetIdler(m_screen.get());
    EXPECT_TRUE(aboard.CanBeSelected());
    fleet.SetIdler(nullptr);
    EXPECT_FALSE(aboard.CanBeSelected()) << "taken off the screen with its fleet";

    CAir& planes = Deploy<CAir>(kGer, kWestmark);
    CArmy& paratroopers = Deploy(kGer, kWestmark);
    planes.LoadUnit(paratroopers);
    planes.SetIdler(m_screen.get());
    EXPECT_FALSE(paratroopers.CanBeSelected());
}

TEST_F(UnitSelectionTest, ClickingABaseStepsThroughThePlayersUnitsThere)
{
    EXPECT_EQ(Click(), "") << "an empty base";
    EXPECT_FALSE(Base()->IsSelected());
    EXPECT_EQ(m_selection.GetCount(), 0);

    Based(kGer, "A");
    EXPECT_EQ(Click(), "A") << "the only unit";
    Based(kFra, "F");
    Based(kGer, "B");
    Based(kGer, "C");
    EXPECT_EQ(Click(), "B");
    EXPECT_EQ(Click(), "C");
    EXPECT_EQ(Click(), "A");
    EXPECT_EQ(Click(), "B");
    EXPECT_EQ(m_selection.GetCount(), 1);
    EXPECT_EQ(Base()->GetUnits().GetTailData()->GetName(), CString("F")) << "the foreign unit goes last";
}

TEST_F(UnitSelectionTest, ABaseOfOnlyForeignUnitsSelectsNothing)
{
    Based(kFra, "F");
    EXPECT_EQ(Click(), "");
    Based(kFra, "G");
    EXPECT_EQ(Click(), "");
    EXPECT_EQ(m_selection.GetCount(), 0);
}

// A port steps through its fleets as a base does, but selects a lone fleet
// of any owner and leaves its docked list alone; it is no choice while
// empty or while its first fleet is not the player's.
TEST_F(UnitSelectionTest, ClickingAPortStepsThroughItsFleetsThePlayersFirst)
{
    CPort& port = *Province(kWestmark).GetPort();
    EXPECT_EQ(port.GetSelectableType(), 4);
    EXPECT_EQ(port.GetName(), CString("port"));
    EXPECT_FALSE(port.CanBeSelected()) << "empty";
    for (const auto& [country, name] : {std::pair(kGer, "A"), std::pair(kFra, "F"), std::pair(kGer, "B")}) {
        CNavy& fleet = Deploy<CNavy>(country, kWestmark);
        fleet.SetName(name);
        fleet.SetIdler(m_screen.get());
    }
    EXPECT_TRUE(port.CanBeSelected());
    EXPECT_EQ(port.GetTooltip(), port.GetUnits().GetHeadData()->GetTooltip());
    EXPECT_EQ(Click(port, port.GetUnits()), "B");
    EXPECT_EQ(Click(port, port.GetUnits()), "A");
    EXPECT_EQ(Click(port, port.GetUnits()), "B");
    EXPECT_FALSE(port.IsSelected());
    std::string docked;
    for (const auto* node = port.GetUnits().GetHead(); node; node = node->next)
        docked += node->value->GetName().GetCharPtr();
    EXPECT_EQ(docked, "AFB") << "the battles' order stays as the fleets came";
}

} // namespace
