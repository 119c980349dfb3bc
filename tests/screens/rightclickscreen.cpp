/*
 * Opens the right-click menu in two ways, over a province and over a button, and counts the rows
 * it offers. The second opening is left on screen for CheckRightClickMenuCloses, which therefore
 * has to run after PlayRightClickMenu.
 */
#include "tests/screens/rightclickscreen.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/rightclickitems.h"
#include "tests/screens/screendriver.h"

namespace
{

// Fetched anew at each use, so the rows counted are those of the latest opening.
CGuiListbox* Options(const CScreenDriver& driver)
{
    CFixedWindow* menu = driver.GetIdler().GetRightClickMenu();
    return menu != nullptr ? menu->GetListbox("options") : nullptr;
}

} // namespace

void PlayRightClickMenu(CScreenDriver& driver)
{
    CInGameIdler& idler = driver.GetIdler();
    ASSERT_NE(idler.GetRightClickMenu(), nullptr);
    const CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
    ASSERT_NE(germany, nullptr);
    // Clears what an earlier step may have selected, so that the right click is met with nothing
    // selected.
    idler.ClearSelection();
    ASSERT_TRUE(driver.RightClickProvince(germany->GetTrueCapital()));
    driver.Frames(2);
    ASSERT_TRUE(idler.GetRightClickMenu()->IsVisible());
    const CProvince* capital = GetCurrentGameState().GetProvince(germany->GetTrueCapital());
    // The expected count is worked out from the same province that was clicked: 4 buildable types
    // would give 6 rows.
    EXPECT_EQ(Options(driver)->GetRows().GetSize(), static_cast<int>(GetBuildableUnitTypes(*capital).size()) + 2)
        << "the spacer, a row for each type Germany may build and the close row";

    const CGuiObject* button = FindWidget(idler.GetMenuBar(), {"menu_button"});
    ASSERT_NE(button, nullptr);
    // Opened directly on the idler, with the button in place of a province and a fixed position.
    idler.OpenRightClickMenu(button, nullptr, {400.0f, 300.0f});
    ASSERT_TRUE(idler.GetRightClickMenu()->IsVisible());
    // The count is fixed here, as the menu over a button has no rows that depend on unit types.
    ASSERT_EQ(Options(driver)->GetRows().GetSize(), 3);
}

void CheckRightClickMenuCloses(CScreenDriver& driver)
{
    // Relies on the close row being the last one; any other row type at the tail ends the case.
    auto* close = dynamic_cast<CRightClickCloseItem*>(Options(driver)->GetRows().GetTail()->value);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(driver.Click(close->GetWindow()->GetButton("button")));
    driver.Frames(2);
    EXPECT_FALSE(driver.GetIdler().GetRightClickMenu()->IsVisible());
    // The row is asked after the menu is hidden, so hiding must leave the rows in existence.
    EXPECT_TRUE(close->WasChosen());
}
