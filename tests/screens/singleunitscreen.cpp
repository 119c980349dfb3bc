/*
 * Works the single-unit panel of a German unit: automation, stance, detaching, attaching,
 * splitting and disbanding. Each play step selects one unit, finds a panel row by its type, clicks
 * a named widget in it and runs frames until the effect can be read from the unit or the idler.
 * Rows are looked up again after a command that changes the panel. The reorganisation check relies
 * on the selection that its play step leaves behind.
 */
#include "tests/screens/singleunitscreen.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"
#include "source/views/reorgpanel.h"
#include "source/views/singleunitbuttons.h"
#include "source/views/singleunitpanel.h"
#include "source/views/stanceentry.h"
#include "source/views/unitpanels.h"
#include "source/views/unitplanentries.h"
#include "tests/screens/screendriver.h"

// Searches the player's country, which must be set, and takes the first unit of the name.
CUnit* FindGermanUnit(const char* name)
{
    const CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
    for (const auto* node = germany->GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetName() == CString(name))
            return node->value;
    }
    return nullptr;
}

namespace
{

// Frames enough for a posted command to run and the panel to follow.
constexpr int kSettleFrames = 6;

// The first German division of more than two brigades, under a corps.
CUnit* FindSplittableDivision()
{
    const CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
    for (const auto* node = germany->GetUnits().GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        // At least three brigades are asked for, so that moving one to a new unit still leaves two
        // behind. The parent is needed because a successful detachment shows as the parent turning
        // null.
        if (unit->IsArmy() && unit->GetLevel() == kDivisionLevel && unit->GetSubUnitCount() > 2 &&
            unit->GetParent() != nullptr && !unit->IsMoving())
            return unit;
    }
    return nullptr;
}

CSingleUnitPanel& Panel(CScreenDriver& driver)
{
    return driver.GetIdler().GetUnitPanels()->GetSingleUnitPanel();
}

// The row type cannot be deduced and is named by the caller; the first row that casts to it is
// returned. A panel without a list gives null.
template <class TRow>
TRow* FindRow(CScreenDriver& driver)
{
    const CGuiListbox* list = Panel(driver).GetList();
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        if (auto* row = dynamic_cast<TRow*>(node->value))
            return row;
    }
    return nullptr;
}

void SelectOnly(CScreenDriver& driver, CUnit& unit)
{
    driver.GetIdler().ClearSelection();
    driver.GetIdler().AddToSelection(&unit);
    driver.Frames(2);
}

// A null row gives false, so the result of FindRow or of a cast can be passed in unchecked.
bool ClickRowWidget(CScreenDriver& driver, const CStandardlistboxItem* row, const char* name)
{
    return row != nullptr && driver.Click(FindWidget(row->GetWindow(), {name}));
}

} // namespace

CUnit* AutomateFirstArmy(CScreenDriver& driver)
{
    CUnit* army = FindGermanUnit("1. Armee");
    // EXPECT with a return of null stands in for ASSERT, which cannot be used in a function that
    // returns a value.
    EXPECT_NE(army, nullptr);
    if (army == nullptr)
        return nullptr;
    SelectOnly(driver, *army);
    CObjectivesEntry* objectives = FindRow<CObjectivesEntry>(driver);
    EXPECT_NE(objectives, nullptr);
    if (objectives == nullptr || !driver.Click(objectives->GetWindow()->GetCheckBox("automate_checkbox")))
        return nullptr;
    // The AI unit is looked for only after the settling frames, since the click just posts the
    // command.
    driver.Frames(kSettleFrames);
    EXPECT_NE(army->GetAIUnit(), nullptr);
    return army->GetAIUnit() != nullptr ? army : nullptr;
}

void PlaySingleUnitAI(CScreenDriver& driver)
{
    ASSERT_NE(AutomateFirstArmy(driver), nullptr);
    // Looked up after the automation, because the panel has been rebuilt by then and earlier rows
    // may be gone.
    CUnitStanceEntry* stance = FindRow<CUnitStanceEntry>(driver);
    ASSERT_NE(stance, nullptr);
    ASSERT_TRUE(ClickRowWidget(driver, stance, "stance"));
    driver.Frames(2);
    ASSERT_NE(stance->GetSelector(), nullptr);
}

void PlayAttachmentPanel(CScreenDriver& driver)
{
    CUnit* division = FindSplittableDivision();
    ASSERT_NE(division, nullptr);
    SelectOnly(driver, *division);
    ASSERT_TRUE(ClickRowWidget(driver, FindRow<CSingleUnitButtons>(driver), "detach_button"));
    driver.Frames(kSettleFrames);
    ASSERT_EQ(division->GetParent(), nullptr);
    // The buttons are searched for again once the detachment has settled, and kept in a variable
    // since the same row is asked for its attachment panel after the click.
    CSingleUnitButtons* buttons = FindRow<CSingleUnitButtons>(driver);
    ASSERT_TRUE(ClickRowWidget(driver, buttons, "attach_button"));
    driver.Frames(2);
    ASSERT_NE(buttons->GetAttachmentPanel(), nullptr);
}

void PlayReorgPanel(CScreenDriver& driver)
{
    CUnit* division = FindSplittableDivision();
    ASSERT_NE(division, nullptr);
    SelectOnly(driver, *division);
    ASSERT_TRUE(ClickRowWidget(driver, FindRow<CSingleUnitButtons>(driver), "newunitbutton"));
    driver.Frames(kSettleFrames);
    CReorgPanel& reorg = driver.GetIdler().GetUnitPanels()->GetReorgPanel();
    ASSERT_TRUE(reorg.IsOpen());
    const CGuiListbox* left = reorg.GetWindow()->GetListbox("left_list");
    ASSERT_NE(left->GetRows().GetHead(), nullptr);
    // A first row of another type turns null in the cast and fails the click. Only one brigade is
    // moved, so the right list, the new unit's, ends with exactly one row.
    ASSERT_TRUE(ClickRowWidget(driver, dynamic_cast<CReorgEntry*>(left->GetRows().GetHead()->value), "transferbutton"));
    driver.Frames(kSettleFrames);
    EXPECT_EQ(reorg.GetWindow()->GetListbox("right_list")->GetRowCount(), 1);
}

void CheckReorgSave(CScreenDriver& driver)
{
    const std::vector<CSelectable*> selected = driver.GetIdler().GetSelection().GetObjects();
    // PlayReorgPanel must have left exactly two units selected, the old division first and the new
    // one second; the checks below depend on that order.
    ASSERT_EQ(selected.size(), 2u);
    auto* old = dynamic_cast<CUnit*>(selected[0]);
    auto* created = dynamic_cast<CUnit*>(selected[1]);
    ASSERT_NE(old, nullptr);
    ASSERT_NE(created, nullptr);
    driver.SaveAfterADay();
    EXPECT_EQ(created->GetSubUnitCount(), 1);
    EXPECT_EQ(created->GetParent(), old->GetParent());
}

void PlayDisbandConfirm(CScreenDriver& driver)
{
    CUnit* division = FindSplittableDivision();
    ASSERT_NE(division, nullptr);
    SelectOnly(driver, *division);
    // Counted after the selection has settled, so that the one extra updateable can be put down to
    // the confirmation and not to the panel.
    const int before = driver.GetIdler().GetUpdateableCount();
    ASSERT_TRUE(ClickRowWidget(driver, FindRow<CSingleUnitButtons>(driver), "disbandbutton"));
    driver.Frames(2);
    EXPECT_EQ(driver.GetIdler().GetUpdateableCount(), before + 1);
}
