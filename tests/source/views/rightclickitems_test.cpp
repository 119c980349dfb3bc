/*
 * Checks the rows of the right-click menu against the sample world: what each row's button shows,
 * when it is enabled, and what choosing it does. The tests change the state of the player's
 * country or its capital province, call UpdateButton, and then read the button, since rows pick up
 * such changes at a refresh. Later tests cover which rows are added for a province, which unit
 * types it offers, and how the rows are laid out in the menu's list.
 */
#include "source/views/rightclickitems.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/lua/reload.h"
#include "source/combat/landcombat.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/playercountry.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Counts reload calls and reports each one as failed, which lets a test tell "was asked to reload"
// from "reloaded successfully".
class CCountingReload : public CReloadDispatcher
{
public:
    bool Reload() override
    {
        ++reloads;
        return false;
    }
    int reloads = 0;
};

// The rows on the sample's right-click layout, for Germany's player.
class RightClickItemsTest : public CViewTest
{
protected:
    // The base set-up has to come first, because m_gui is used right after it. The layout file
    // supplies the windows that the rows and the menu are created from.
    void SetUp() override
    {
        CViewTest::SetUp();
        CList<CString> layouts;
        layouts.AddTail(CString("interface/rightclick.gui"));
        m_gui->LoadLayouts(layouts);
    }

    // Throws when the row has no window or the window has no such button, so a broken layout fails
    // the one test with a message and does not crash the run on a null pointer.
    static TButton& Button(const CRightClickItem& row)
    {
        TButton* button = row.GetWindow() != nullptr ? row.GetWindow()->GetButton("button") : nullptr;
        if (button == nullptr)
            throw std::runtime_error("the row has no button");
        return *button;
    }

    // Takes a pointer to a member predicate such as IsShip and returns the first type in the
    // database's list that satisfies it, so the tests do not depend on particular unit keys.
    static const CSubUnitDefinition& FirstType(bool (CSubUnitDefinition::*kind)() const)
    {
        for (const CSubUnitDefinition* type : GetSubUnitDataBase().GetSubUnitList()) {
            if ((type->*kind)())
                return *type;
        }
        throw std::runtime_error("no such type");
    }
};

TEST_F(RightClickItemsTest, TheReloadRowReloadsItsFileOnceAndOnlyWithAName)
{
    CCountingReload counter;
    // Registered under the full path, while the row below is given the bare file name: the count
    // of 1 shows that the row finds the entry in the interface folder.
    RegisterReloadable(CString("interface/x.gui"), &counter);
    CRightClickReloadItem row(m_gui, CString("x.gui"));
    EXPECT_EQ(Button(row).GetText(), CString("Reload: x.gui"));
    EXPECT_TRUE(row.IsAvailable());
    EXPECT_FALSE(row.WasChosen());
    row.Execute();
    EXPECT_EQ(counter.reloads, 1) << "a failed reload still counts as chosen";
    EXPECT_TRUE(row.WasChosen());
    // The counter is a local object, so its registration is withdrawn before it goes out of scope.
    UnregisterReloadable(CString("interface/x.gui"), &counter);

    CRightClickReloadItem nameless(m_gui, CString());
    // The refresh is what carries the missing name over to the button's disabled state.
    nameless.UpdateButton();
    EXPECT_FALSE(nameless.IsAvailable());
    EXPECT_TRUE(Button(nameless).IsDisabled());
}

// A click on the button runs the row's own action through the interface.
TEST_F(RightClickItemsTest, TheCloseRowIsAlwaysEnabledAndAClickChoosesIt)
{
    CRightClickCloseItem row(m_gui);
    // Disabled by hand first, so that the check after UpdateButton proves the refresh enables the
    // button and not that it merely started enabled.
    Button(row).Disable();
    row.UpdateButton();
    EXPECT_FALSE(Button(row).IsDisabled());
    Button(row).NotifyAll(&CButtonObserver::Clicked);
    EXPECT_TRUE(row.WasChosen());
}

// Two rows watch the same province and the same manpower, one for a regiment and one for a ship.
// Just the regiment row should react when manpower runs short.
TEST_F(RightClickItemsTest, ABuildRowIsEnabledWhileThePlayersCountryMayBuildThere)
{
    CCountry& germany = *GetPlayerCountryRecord();
    const CProvince& home = *GetCurrentGameState().GetProvince(germany.GetTrueCapital());
    const CSubUnitDefinition& regiment = FirstType(&CSubUnitDefinition::IsRegiment);
    const CSubUnitDefinition& ship = FirstType(&CSubUnitDefinition::IsShip);
    CRightClickBuildUnitsItem regimentRow(m_gui, regiment, home);
    CRightClickBuildUnitsItem shipRow(m_gui, ship, home);
    EXPECT_EQ(Button(regimentRow).GetText(), regiment.GetName());
    struct Case
    {
        int manpowerRaw;
        bool regimentEnabled;
    };
    // The values sit on both sides of the limit: raw 1000 is enough for the regiment and raw 999,
    // one step less, is not. Both rows are refreshed after each change, since setting the
    // country's manpower does not touch the buttons.
    for (const Case c : {Case{1000, true}, Case{999, false}, Case{0, false}}) {
        CFixedPoint manpower;
        manpower.SetRaw(c.manpowerRaw);
        germany.SetManpower(manpower);
        for (CRightClickBuildUnitsItem* row : {&regimentRow, &shipRow})
            row->UpdateButton();
        EXPECT_EQ(Button(regimentRow).IsDisabled(), !c.regimentEnabled) << c.manpowerRaw;
        EXPECT_FALSE(Button(shipRow).IsDisabled()) << "ships need no manpower " << c.manpowerRaw;
    }
    // The last case left manpower at 0 and this button disabled. Execute is called directly, and
    // the row still counts as chosen, so that mark does not depend on the button's state.
    regimentRow.Execute();
    EXPECT_TRUE(regimentRow.WasChosen());
}

// A land battle or an occupier disables the row at its next refresh; the
// row comes back once the province is the country's again.
TEST_F(RightClickItemsTest, ABuildRowIsDisabledWhileALandBattleRunsOrAnotherCountryControls)
{
    CCountry& germany = *GetPlayerCountryRecord();
    // Enough manpower for a regiment, so a disabled button in this test can come only from the
    // battle or the controller.
    germany.SetManpower(CFixedPoint(5));
    CProvince& home = *GetCurrentGameState().GetProvince(germany.GetTrueCapital());
    CRightClickBuildUnitsItem row(m_gui, FirstType(&CSubUnitDefinition::IsRegiment), home);
    const CKovDate today = GetCurrentGameState().GetDate();
    CLandCombat battle;
    home.AddCombat(&battle);
    row.UpdateButton();
    EXPECT_TRUE(Button(row).IsDisabled()) << "a land battle";
    // Has to happen before the test ends: the province outlives the local battle whose address it
    // was given.
    home.RemoveCombat(&battle);
    row.UpdateButton();
    EXPECT_FALSE(Button(row).IsDisabled());
    // Changes the controller and leaves the owner as it was, which separates the two conditions.
    home.SetController(LookupCountryTag("POL"), today, false, false);
    row.UpdateButton();
    EXPECT_TRUE(Button(row).IsDisabled()) << "owned, not controlled";
    home.SetController(germany.GetCountryTag(), today, false, false);
    row.UpdateButton();
    EXPECT_FALSE(Button(row).IsDisabled());
}

// Build rows only where the player's country both owns and controls.
TEST_F(RightClickItemsTest, BuildRowsAreAddedOnlyForAProvinceThePlayerOwnsAndControls)
{
    CCountry& germany = *GetPlayerCountryRecord();
    CProvince& home = *GetCurrentGameState().GetProvince(germany.GetTrueCapital());
    const CProvince& abroad = *GetCurrentGameState().GetProvince(LookupCountryTag("POL").GetCountry()->GetTrueCapital());
    // The order matters below, where the second row is expected to show the name of types[1].
    const std::vector<const CSubUnitDefinition*> types = {&FirstType(&CSubUnitDefinition::IsRegiment),
                                                          &FirstType(&CSubUnitDefinition::IsShip)};
    CFixedWindow* menu = m_gui->CreateWindow("rightClickMenu");
    ASSERT_NE(menu, nullptr);
    CGuiListbox& options = *menu->GetListbox("options");
    const CKovDate today = GetCurrentGameState().GetDate();
    // Sets up the first of two refusals: the home province is owned but not controlled, and the
    // Polish capital is not the player's. One count of 0 after both calls covers them together.
    home.SetController(LookupCountryTag("POL"), today, false, false);
    AddBuildRows(options, m_gui, home, types);
    AddBuildRows(options, m_gui, abroad, types);
    EXPECT_EQ(options.GetRows().GetSize(), 0);

    home.SetController(germany.GetCountryTag(), today, false, false);
    AddBuildRows(options, m_gui, home, types);
    // Fatal on purpose, since the next line dereferences the list's tail, which needs at least one
    // row.
    ASSERT_EQ(options.GetRows().GetSize(), 2);
    auto* second = dynamic_cast<CRightClickBuildUnitsItem*>(options.GetRows().GetTail()->value);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Button(*second).GetText(), types[1]->GetName());
}

// A province offers the buildable types its owner's technology has made
// available, in the unit database's order.
TEST_F(RightClickItemsTest, AProvinceOffersTheTypesItsOwnerMayOrder)
{
    const CCountry& germany = *GetPlayerCountryRecord();
    const CProvince& home = *GetCurrentGameState().GetProvince(germany.GetTrueCapital());
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    // Built by walking the database by index, so the final vector comparison checks the order of
    // the types as well as which ones are offered.
    std::vector<const CSubUnitDefinition*> expected;
    for (int index = 0; index < database.GetCount(); ++index) {
        const CSubUnitDefinition* type = database.GetByIndex(index);
        if (type->IsBuildable() && germany.GetTechnologyStatus().IsUnitAvailable(*type))
            expected.push_back(type);
    }
    ASSERT_FALSE(expected.empty());
    // Guards against an empty proof: if every type were expected, a function returning the whole
    // database without filtering would pass too.
    ASSERT_LT(static_cast<int>(expected.size()), database.GetCount()) << "some types wait for technology";
    EXPECT_EQ(GetBuildableUnitTypes(home), expected);
}

} // namespace

namespace
{

// The menu's list steps every row by the first row's height: the leading
// empty row must be as high as the others, or the rows overlap.
TEST_F(RightClickItemsTest, TheMenusRowsFollowEachOtherBelowTheEmptyRow)
{
    CFixedWindow* menu = m_gui->CreateWindow("rightClickMenu");
    ASSERT_NE(menu, nullptr);
    CGuiListbox* options = menu->GetListbox("options");
    ASSERT_NE(options, nullptr);
    // Added before the other rows, because the head of the list sets the step for those that
    // follow.
    options->AddItem(new CStandardlistboxItem(m_gui, nullptr, "empty_right_click_entry"), true);
    auto* close = new CRightClickCloseItem(m_gui);
    auto* reload = new CRightClickReloadItem(m_gui, "x.gui");
    options->AddItem(close, true);
    options->AddItem(reload, true);
    menu->Show();
    options->Layout();
    // Positions are read after Layout, which places the rows; before it they would say nothing
    // about spacing.
    const int first = options->GetRows().GetHead()->value->GetPosition().y;
    EXPECT_GE(close->GetPosition().y, first + options->GetRows().GetHead()->value->GetSize().y);
    // The step comes from the leading row, so this equality holds only if the close row is as high
    // as the empty one. With a step of 20 and a close row of 20, reload sits exactly 20 below
    // close.
    EXPECT_EQ(reload->GetPosition().y - close->GetPosition().y, close->GetSize().y);
    EXPECT_TRUE(reload->GetWindow()->IsVisible());
}

} // namespace
