/*
 * Selects a unit by name, clicks a button in its composition panel and checks which unit is
 * selected afterwards. Both plays go through FindPlayerUnit and ShowAlone, then look up the row
 * window they need in the single-unit panel. The army play follows a child unit, the fleet play a
 * unit carried aboard. The selection held by the idler is the shared state, so ShowAlone empties
 * it first.
 */
#include "tests/screens/unitcompositionscreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"
#include "source/views/singleunitpanel.h"
#include "source/views/unitcompositionentries.h"
#include "source/views/unitlistwindows.h"
#include "source/views/unitpanels.h"
#include "tests/screens/screendriver.h"

namespace
{

// Returns the first of the player's units with exactly this name, or null. The country owns the
// unit, so callers must not delete it.
CUnit* FindPlayerUnit(const char* name)
{
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    for (const auto* node = player->GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetName() == name)
            return node->value;
    }
    return nullptr;
}

// The single-unit panel once the unit alone is selected.
CSingleUnitPanel& ShowAlone(CScreenDriver& driver, CUnit& unit)
{
    // Without the clearing, units left from an earlier play would stay selected and the unit would
    // not be alone. The frames run before the panel is fetched.
    CInGameIdler& idler = driver.GetIdler();
    idler.ClearSelection();
    idler.AddToSelection(&unit);
    driver.Frames(2);
    return idler.GetUnitPanels()->GetSingleUnitPanel();
}

std::vector<CSelectable*> Selection(CScreenDriver& driver)
{
    return driver.GetIdler().GetSelection().GetObjects();
}

} // namespace

void PlayArmyComposition(CScreenDriver& driver)
{
    CUnit* army = FindPlayerUnit("1. Armee");
    ASSERT_NE(army, nullptr);
    const CWindowForChildUnitsEntry* children = ShowAlone(driver, *army).FindRow<CWindowForChildUnitsEntry>();
    ASSERT_NE(children, nullptr);
    ASSERT_GT(children->GetRowCount(), 0);
    // The cast gives null for a row of another kind, which the next assertion catches.
    auto* first = dynamic_cast<CChildUnitEntry*>(children->GetList()->GetRows().GetHeadData());
    ASSERT_NE(first, nullptr);
    // Resolved before the click, because the click changes the selection the panel was opened for.
    CUnit* child = first->ResolveUnit();
    ASSERT_TRUE(driver.Click(FindWidget(first->GetWindow(), {"select"})));
    driver.Frames(2);
    // Comparing whole vectors checks the count as well as the unit: the army left selected beside
    // its child would fail.
    EXPECT_EQ(Selection(driver), std::vector<CSelectable*>{child});
}

void PlayFleetComposition(CScreenDriver& driver)
{
    CUnit* fleet = FindPlayerUnit("Kriegsmarine");
    ASSERT_NE(fleet, nullptr);
    const CWindowForLoadedUnitsEntry* loaded = ShowAlone(driver, *fleet).FindRow<CWindowForLoadedUnitsEntry>();
    ASSERT_NE(loaded, nullptr);
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(fleet);
    // The null test comes first, so a fleet that is no carrier unit fails here without being
    // dereferenced.
    ASSERT_TRUE(carrier != nullptr && carrier->HasLoadedUnits());
    CUnit* aboard = carrier->GetLoadedUnits().GetHeadData();
    ASSERT_TRUE(driver.Click(FindWidget(loaded->GetWindow(), {"select_land"})));
    driver.Frames(2);
    EXPECT_EQ(Selection(driver), std::vector<CSelectable*>{aboard});
}
