/*
 * Drives the side menus, the brigade view and the list of sunk ships with clicks, and checks the
 * outcome against the live game state. Helpers find units by name among the player's units and
 * rows by the unit or text they show, and each click is followed by a few frames before its effect
 * is read. The side menu check needs the play step to have run before it in the same process,
 * since the corps is handed over in a file-level variable.
 */
#include "tests/screens/sidemenuscreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/deployment.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/buttonrow.h"
#include "source/views/playercountry.h"
#include "source/views/sidemenu_deploy.h"
#include "source/views/sidemenubrowsers.h"
#include "source/views/sidemenuentries.h"
#include "source/views/sidemenus.h"
#include "source/views/singleunitpanel.h"
#include "source/views/topbar.h"
#include "source/views/unitcompositionentries.h"
#include "source/views/unitlistwindows.h"
#include "source/views/unitpanels.h"
#include "tests/screens/driversave.h"
#include "tests/screens/screendriver.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

const char* const kCorpsName = "I. Armeekorps";
const char* const kDivisionName = "31. Infanterie-Division";
const char* const kFleetName = "Kriegsmarine";
const char* const kDestroyerName = "Z1 Leberecht Maass";

// Walks the units of the player's country, so it finds German units only while the driver plays
// Germany. The first unit of the name wins.
CUnit* FindGermanUnit(const char* name)
{
    for (auto* node = GetPlayerCountryRecord()->GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetName() == CString(name))
            return node->value;
    }
    return nullptr;
}

// The frames run even when the click fails; the result tells only whether the button was hit, so
// callers check the menu's visibility themselves.
bool ClickViewButton(CScreenDriver& driver, const char* button)
{
    const bool clicked = driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {button}));
    driver.Frames(2);
    return clicked;
}

// Null when the idler has no side menus; a dynamic_cast of that stays null, so one test after the
// cast covers both cases.
CSideMenu* Menu(CScreenDriver& driver, int index)
{
    return driver.GetIdler().GetSideMenus() != nullptr ? driver.GetIdler().GetSideMenus()->Get(index) : nullptr;
}

// Rows are matched by the address of the unit they resolve to, not by name. The cast is unchecked,
// so the list may hold nothing but CUnitBrowserEntry rows.
CUnitBrowserEntry* FindUnitRow(const CGuiListbox& list, const CUnit& unit)
{
    for (auto* node = list.GetRows().GetHead(); node; node = node->next) {
        auto* row = static_cast<CUnitBrowserEntry*>(node->value);
        if (row->ResolveUnit() == &unit)
            return row;
    }
    return nullptr;
}

// The unit's row expanded by its button; false when the list did not grow.
bool Expand(CScreenDriver& driver, const CGuiListbox& list, const CUnit& unit)
{
    // Taken before the click, as growth is the only sign of success: a list going from 5 rows to 8
    // passes, one that stays at 5 or shrinks does not.
    const int collapsed = list.GetRowCount();
    const CUnitBrowserEntry* row = FindUnitRow(list, unit);
    if (row == nullptr || !driver.Click(FindWidget(row->GetWindow(), {"expand"})))
        return false;
    driver.Frames(2);
    return list.GetRowCount() > collapsed;
}

// The unit and its ancestors expanded from the top down.
bool ExpandDownTo(CScreenDriver& driver, const CGuiListbox& list, const CUnit& unit)
{
    // A unit's row can be found only once its parent's row is expanded, so the recursion climbs to
    // the top unit first and expands on the way back: for a corps C under B under A the order is
    // A, B, C. The first level that fails stops the rest.
    if (unit.GetParent() != nullptr && !ExpandDownTo(driver, list, *unit.GetParent()))
        return false;
    return Expand(driver, list, unit);
}

// Rows without a "name" text box are skipped, and the first of several equal names is returned.
// Each row must be a CButtonRow, since the cast is unchecked.
CButtonRow* FindRowNamed(const CGuiListbox& list, const CString& name)
{
    for (auto* node = list.GetRows().GetHead(); node; node = node->next) {
        auto* row = static_cast<CButtonRow*>(node->value);
        const auto* text = row->GetWindow()->GetInstantTextBox("name");
        if (text != nullptr && text->GetText() == name)
            return row;
    }
    return nullptr;
}

// The unit alone selected, its rows in the single-unit panel.
CSingleUnitPanel& ShowAlone(CScreenDriver& driver, CUnit& unit)
{
    // Without clearing first, the unit would join whatever was selected before. The two frames let
    // the panel follow the selection, so its rows are to be looked up only after this returns.
    driver.GetIdler().ClearSelection();
    driver.GetIdler().AddToSelection(&unit);
    driver.Frames(2);
    return driver.GetIdler().GetUnitPanels()->GetSingleUnitPanel();
}

// An empty name accepts the first row that resolves to a sub-unit, which is how PlayBrigadeView
// asks for the first brigade. A panel without the sub-unit box gives null.
CSubUnitEntry* FindSubUnitRow(const CSingleUnitPanel& panel, const CString& name)
{
    const CWindowForSubUnitsEntry* box = panel.FindRow<CWindowForSubUnitsEntry>();
    for (auto* node = box != nullptr ? box->GetList()->GetRows().GetHead() : nullptr; node; node = node->next) {
        auto* row = dynamic_cast<CSubUnitEntry*>(node->value);
        const CSubUnit* subUnit = row != nullptr ? row->ResolveSubUnit() : nullptr;
        if (subUnit != nullptr && (name.IsEmpty() || subUnit->GetName() == name))
            return row;
    }
    return nullptr;
}

// The sub-unit's row in the panel clicked; false when no view opened.
bool OpenBrigadeViewOf(CScreenDriver& driver, CUnit& unit, const CString& subUnitName)
{
    const CSubUnitEntry* row = FindSubUnitRow(ShowAlone(driver, unit), subUnitName);
    if (row == nullptr || !driver.Click(FindWidget(row->GetWindow(), {"select"})))
        return false;
    driver.Frames(2);
    return driver.FindShownWindow("brigade_view") != nullptr;
}

// Two French destroyers, sunk by the ship.
void SinkTwoVictims(const CSubUnit& sinker)
{
    const CSubUnitDefinition& destroyer = *GetSubUnitDataBase().FindByKey(CString("destroyer"));
    for (const char* name : {"Bourrasque", "Siroco"}) {
        CNavy fleet;
        CSubUnit& victim = AddSubUnitOf(fleet, destroyer);
        victim.SetName(CString(name));
        victim.SetOwnerTag(LookupCountryTag("FRA"));
        victim.SetBuilderTag(LookupCountryTag("FRA"));
        victim.SetSunkBy(&sinker);
        // The local fleet ends with each pass of the loop, so the victim is taken out of it before
        // being handed to the game state, where it has to last longer than the fleet.
        fleet.RemoveSubUnit(&victim);
        GetCurrentGameState().AddSunkShip(&victim);
    }
}

// The corps that PlaySideMenus chose, read by CheckSideMenuSave. Kept as an ID, so no pointer has
// to stay valid while the game runs on.
CID g_corps;

} // namespace

void PrepareSpringSave(const std::filesystem::path& folder)
{
    // Has to run before the game loads, because the screen then starts from the save this run
    // leaves in the folder.
    RunGameDriver(folder, "--country GER --days 104");
}

void PlaySideMenus(CScreenDriver& driver)
{
    ASSERT_TRUE(ClickViewButton(driver, "button_viewnaval"));
    ASSERT_TRUE(Menu(driver, CSideMenu::kNaval)->IsVisible());
    ASSERT_TRUE(ClickViewButton(driver, "button_viewair"));
    ASSERT_TRUE(Menu(driver, CSideMenu::kAir)->IsVisible());
    ASSERT_TRUE(ClickViewButton(driver, "button_viewarmy"));
    auto* army = dynamic_cast<CSideMenuArmy*>(Menu(driver, CSideMenu::kArmy));
    ASSERT_TRUE(army != nullptr && army->IsVisible());
    const CUnit* corps = FindGermanUnit(kCorpsName);
    ASSERT_NE(corps, nullptr);
    g_corps = corps->GetID();
    ASSERT_TRUE(ExpandDownTo(driver, *army->GetUnitList(), *corps));

    ASSERT_TRUE(ClickViewButton(driver, "button_viewdeploy"));
    auto* deploy = dynamic_cast<CSideMenuDeploy*>(Menu(driver, CSideMenu::kDeploy));
    ASSERT_TRUE(deploy != nullptr && deploy->IsVisible());
    const CGuiListbox& list = *deploy->GetQueueList();
    const CButtonRow* waiting = FindRowNamed(list, CString(kDivisionName));
    ASSERT_NE(waiting, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(waiting->GetWindow(), {"select"})));
    driver.Frames(2);
    ASSERT_TRUE(deploy->IsSelecting());
    // The corps is searched for in the same list, but only after the click has put the menu into
    // selecting; before that the list is used for the waiting division.
    const CButtonRow* target = FindRowNamed(list, corps->GetName());
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(target->GetWindow(), {"select"})));
    driver.Frames(3);
    EXPECT_FALSE(deploy->IsSelecting());
    ASSERT_TRUE(ClickViewButton(driver, "button_viewarmy"));
}

void CheckSideMenuSave(CScreenDriver& driver)
{
    const std::string save = driver.SaveAfterAnHour();
    // The text shows only that the name is somewhere in the save. The live units and the queue
    // below tell that the division was deployed under the corps and is no longer waiting.
    EXPECT_NE(save.find(kDivisionName), std::string::npos);
    const CUnit* division = FindGermanUnit(kDivisionName);
    ASSERT_NE(division, nullptr);
    ASSERT_NE(division->GetParent(), nullptr);
    EXPECT_EQ(division->GetParent()->GetID(), g_corps);
    for (auto* node = GetPlayerCountryRecord()->GetDeploymentQueue().GetHead(); node; node = node->next)
        EXPECT_NE(node->value->GetName(), CString(kDivisionName));
}

void PlayBrigadeView(CScreenDriver& driver)
{
    const CUnit* corps = FindGermanUnit(kCorpsName);
    ASSERT_TRUE(corps != nullptr && !corps->GetChildren().IsEmpty());
    ASSERT_TRUE(OpenBrigadeViewOf(driver, *corps->GetChildren().GetHeadData(), CString()));
}

void PlaySunkShips(CScreenDriver& driver)
{
    CUnit* fleet = FindGermanUnit(kFleetName);
    ASSERT_NE(fleet, nullptr);
    const CSubUnit* destroyer = nullptr;
    // The second condition ends the walk at the first ship of the name.
    for (auto* node = fleet->GetSubUnitList().GetHead(); node && destroyer == nullptr; node = node->next) {
        if (node->value->GetName() == CString(kDestroyerName))
            destroyer = node->value;
    }
    ASSERT_NE(destroyer, nullptr);
    // The victims are recorded before the view is opened, so they are there when its button asks
    // for the list.
    SinkTwoVictims(*destroyer);
    ASSERT_TRUE(OpenBrigadeViewOf(driver, *fleet, CString(kDestroyerName)));
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("brigade_view"), {"sunk"})));
    driver.Frames(2);
    EXPECT_NE(driver.FindShownWindow("sunk_ships_view"), nullptr);
}
