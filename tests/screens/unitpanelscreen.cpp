/*
 * Selects two divisions, works the unit boxes that appear and assigns a leader from the first
 * box's panel. The steps build on each other: PlayLeaderPanel repeats PlayUnitBoxes before opening
 * and sorting the panel, and CheckLeaderPanelSave needs that panel still open. The selection and
 * the boxes live in the driver's game, so every function fetches them anew through the driver.
 */
#include "tests/screens/unitpanelscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/leader.h"
#include "source/units/unit.h"
#include "source/views/leaderassignment.h"
#include "source/views/unitpanels.h"
#include "source/views/unitview.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kDivisionLevel = 4;
constexpr int kBoxCount = 2;

// The first German divisions of more than one brigade that stand still.
std::vector<CUnit*> FindDivisions()
{
    // Keeps the order of the country's unit list. Fewer than kBoxCount may come back, which the
    // caller has to check.
    std::vector<CUnit*> divisions;
    const CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
    for (const auto* node = germany->GetUnits().GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        // The size test caps the result: once two divisions are held the walk continues but adds
        // no more.
        if (unit->IsArmy() && unit->GetLevel() == kDivisionLevel && unit->GetEchelonSize() != 0 &&
            !unit->IsMoving() && static_cast<int>(divisions.size()) < kBoxCount)
            divisions.push_back(unit);
    }
    return divisions;
}

CUnitView* FirstBox(CScreenDriver& driver)
{
    const CUnitPanels* panels = driver.GetIdler().GetUnitPanels();
    // Null when there are no panels or no boxes. The box still belongs to the panels.
    return panels != nullptr && !panels->GetBoxes().empty() ? panels->GetBoxes().front().get() : nullptr;
}

} // namespace

void PlayUnitBoxes(CScreenDriver& driver)
{
    const std::vector<CUnit*> divisions = FindDivisions();
    ASSERT_EQ(static_cast<int>(divisions.size()), kBoxCount);
    CInGameIdler& idler = driver.GetIdler();
    idler.ClearSelection();
    for (CUnit* division : divisions)
        idler.AddToSelection(division);
    driver.Frames(2);
    ASSERT_NE(FirstBox(driver), nullptr);
    EXPECT_EQ(static_cast<int>(idler.GetUnitPanels()->GetBoxes().size()), kBoxCount);
}

void PlayLeaderPanel(CScreenDriver& driver)
{
    // A fatal assertion inside this call returns from that function only, so the box is checked
    // again below before it is used.
    PlayUnitBoxes(driver);
    CUnitView* box = FirstBox(driver);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(box->GetWindow(), {"leader_button"})));
    driver.Frames(2);
    const CLeaderAssignmentPanel* panel = box->GetLeaderPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(panel->GetWindow(), {"sort_skill"})));
    driver.Frames(2);
    EXPECT_EQ(panel->GetSort(), kLeaderSortSkill);
}

void CheckLeaderPanelSave(CScreenDriver& driver)
{
    CUnitView* box = FirstBox(driver);
    ASSERT_NE(box, nullptr);
    CUnit* division = box->ResolveUnit();
    // Relies on the leader panel being open, since its pointer is used here without a test.
    const CGuiListbox* list = box->GetLeaderPanel()->GetWindow()->GetListbox("leaderlist");
    CLeaderAssignmentEntry* chosen = nullptr;
    // Stops at the first row that is a leader entry with an enabled button. Other kinds of rows
    // and leaders with a disabled button are passed over, so the choice follows the panel's
    // current sorting.
    for (const auto* node = list->GetRows().GetHead(); node != nullptr && chosen == nullptr; node = node->next) {
        auto* row = dynamic_cast<CLeaderAssignmentEntry*>(node->value);
        if (row != nullptr && !row->GetWindow()->GetButton("leader_button")->IsDisabled())
            chosen = row;
    }
    ASSERT_NE(chosen, nullptr);
    // The leader and the division are resolved before the click, as the assignment closes the
    // panel that holds the row.
    const CLeader* leader = chosen->ResolveLeader();
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(chosen->GetWindow(), {"leader_button"})));
    driver.Frame();
    EXPECT_FALSE(box->GetLeaderPanel()->GetWindow()->IsVisible());
    // The unit is found in the save by its id number, and its leader is then compared by id number
    // as text.
    const std::string saved = ReadSavedUnit(driver.SaveAfterADay(), division->GetID().number);
    EXPECT_EQ(ReadSavedIdNumber(saved, "leader"), std::to_string(leader->GetID().number)) << saved;
}
