/*
 * Checks the army and naval browser menus, the switch between side menus and the single rows, in
 * the running sample game. The tests add named German units, join them into trees, show a menu and
 * turn its list into plain CShownRow values to compare. The game may have rows of its own, so a
 * test finds its rows by name and counts on from there. Changes to units reach the list at the
 * next Refresh(), after which the rows are read again.
 */
#include "source/views/sidemenubrowsers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/tokens/id.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/sidemenuentries.h"
#include "source/views/sidemenus.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/sidemenutest.h"

namespace
{

// Province ids for GetProvince(). The naval tests need kKiel to be among Germany's naval bases and
// to have a naval base building.
constexpr int kBerlin = 89;
constexpr int kKiel = 93;

// The text and state of one row, copied out so that it can still be compared after the list is
// made again. The detail is the location for a unit and the size for a base; expandEnabled is also
// false when the row has no expand button.
struct CShownRow
{
    std::string window;
    std::string name;
    std::string detail;
    int x;
    bool expandEnabled;
};

// A missing window or text box gives an empty string, so a wrong layout shows up as a failed
// comparison and not as a crash.
std::string Text(const CFixedWindow* window, const char* name)
{
    const CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(name) : nullptr;
    return box != nullptr ? std::string(box->GetText().GetCharPtr()) : std::string();
}

std::vector<CShownRow> ShownRows(const CGuiListbox& list)
{
    std::vector<CShownRow> rows;
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next) {
        const CFixedWindow* window = static_cast<const CBrowserRow*>(node->value)->GetWindow();
        const TButton* expand = window->GetButton("expand");
        // The two kinds of row are told apart by their layout: a window with a location box counts
        // as a unit, any other as a base.
        const bool unitRow = window->GetInstantTextBox("location") != nullptr;
        rows.push_back({unitRow ? "unit" : "base", Text(window, "name"), Text(window, unitRow ? "location" : "size"),
                        window->GetPosition().x, expand != nullptr && !expand->IsDisabled()});
    }
    return rows;
}

// Gives the first match or -1, so callers check the result before they use it as an index.
int IndexOf(const std::vector<CShownRow>& rows, const std::string& name)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

class SideMenuBrowserTest : public SideMenuTest
{
protected:
    // Runs from SideMenuTest::TearDown() before the game is reset, so no menu outlives the units
    // and bases it lists.
    void ReleaseViews() override
    {
        m_menus.reset();
        m_army.reset();
        m_naval.reset();
    }

    // A German unit of the country's list at the province.
    template <typename TUnit, typename... TArguments>
    TUnit& AddUnit(const char* name, int province, TArguments... arguments)
    {
        // The extra arguments go to the constructor; the army tests pass 2 for an army, 3 for a
        // corps and 4 for a division. A test that takes a unit out with RemoveUnit() deletes it
        // itself.
        auto* unit = new TUnit(arguments...);
        unit->SetID(CID::New());
        unit->SetName(CString(name));
        unit->SetOwner(LookupCountryTag("GER"));
        AddSubUnits(*unit, 1);
        unit->SetLocation(GetCurrentGameState().GetProvince(province));
        Germany().AddUnit(unit);
        return *unit;
    }

    static CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }

    int Offset() const { return ReadPosition(m_gui, "browser_offset").x; }

    std::unique_ptr<CSideMenus> m_menus;
    std::unique_ptr<CSideMenuArmy> m_army;
    std::unique_ptr<CSideMenuNaval> m_naval;
};

TEST_F(SideMenuBrowserTest, ArmyMenuListsArmiesAsATreeIndentedByDepth)
{
    CUnit& army = AddUnit<CArmy>("Test Army", kBerlin, 2);
    CUnit& corps = AddUnit<CArmy>("Test Corps", kBerlin, 3);
    CUnit& division = AddUnit<CArmy>("Test Division", kBerlin, 4);
    CUnit& second = AddUnit<CArmy>("Second Corps", kBerlin, 3);
    AddUnit<CNavy>("Lone Fleet", kKiel);
    // AttachChild() is called on the lower unit and takes the upper one: the corps goes under the
    // army, the division under the corps. The second corps becomes a sister of the first.
    corps.AttachChild(army);
    division.AttachChild(corps);
    second.AttachChild(army);
    // The army and the first corps are opened, so the tree shows down to the division.
    army.ToggleOutlinerExpanded();
    corps.ToggleOutlinerExpanded();

    m_army = std::make_unique<CSideMenuArmy>(m_owner);
    m_army->Show();
    ASSERT_TRUE(m_army->IsVisible());
    std::vector<CShownRow> rows = ShownRows(*m_army->GetUnitList());
    EXPECT_EQ(static_cast<int>(rows.size()), m_army->CountRows());
    EXPECT_EQ(IndexOf(rows, "Lone Fleet"), -1);
    const int top = IndexOf(rows, "Test Army");
    ASSERT_GE(top, 0);
    ASSERT_LT(top + 3, static_cast<int>(rows.size()));
    // The positions below are written out for a step of 12: depth 0 at 0, depth 1 at 12, depth 2
    // at 24. Second Corps comes after the division because a branch is listed to its end before
    // the next one starts.
    ASSERT_EQ(Offset(), 12);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Test Army", 0}, {"Test Corps", 12}, {"Test Division", 24}, {"Second Corps", 12}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[top + i].name, expected[i].first);
        EXPECT_EQ(rows[top + i].x, expected[i].second) << expected[i].first;
    }
    EXPECT_TRUE(rows[top].expandEnabled);
    EXPECT_FALSE(rows[top + 2].expandEnabled);

    // The division leaves the game: the corps keeps its flag, its expand
    // button turns off and the division's row goes at the next frame.
    Germany().RemoveUnit(&division);
    // Off the map and out of the country's list before it is deleted; the reference must not be
    // used after that.
    division.SetLocation(nullptr);
    delete &division;
    m_army->Refresh();
    rows = ShownRows(*m_army->GetUnitList());
    EXPECT_EQ(IndexOf(rows, "Test Division"), -1);
    ASSERT_GE(IndexOf(rows, "Test Corps"), 0);
    EXPECT_FALSE(rows[IndexOf(rows, "Test Corps")].expandEnabled);
    EXPECT_TRUE(corps.IsOutlinerExpanded());

    // The army's expand button closes the tree at the next frame.
    auto* armyRow = static_cast<CUnitBrowserEntry*>(m_army->GetUnitList()->GetRows().GetHead()->value);
    // The refresh may have replaced the rows, so the army's row is looked up in the present list.
    // The head row is just a starting value until the name matches.
    for (auto* node = m_army->GetUnitList()->GetRows().GetHead(); node; node = node->next) {
        auto* row = static_cast<CBrowserRow*>(node->value);
        if (Text(row->GetWindow(), "name") == "Test Army")
            armyRow = static_cast<CUnitBrowserEntry*>(row);
    }
    armyRow->OnExpand();
    m_army->Refresh();
    rows = ShownRows(*m_army->GetUnitList());
    // The first corps still had its own expanded flag, but under a closed army neither it nor its
    // sister is listed.
    EXPECT_EQ(IndexOf(rows, "Test Corps"), -1);
    EXPECT_EQ(IndexOf(rows, "Second Corps"), -1);
}

TEST_F(SideMenuBrowserTest, NavalMenuListsEachBaseWithItsUnitsAndKeepsMovedUnitsUntilTheCountChanges)
{
    Germany().UpdateRelationLists();
    CProvince& kiel = *GetCurrentGameState().GetProvince(kKiel);
    ASSERT_TRUE(Germany().GetNavalBases().Contains(kKiel));
    ASSERT_NE(kiel.GetNavalBaseBuilding(), nullptr);
    // A reference to the base's own list, so the edits below change what the menu reads.
    CList<CUnit*>& stationed = kiel.GetNavalBase()->GetUnits();
    stationed.RemoveAll();
    CUnit& first = AddUnit<CNavy>("Fleet A", kKiel);
    CUnit& carrier = AddUnit<CNavy>("Fleet B", kKiel);
    AddUnit<CNavy>("Fleet C", kKiel);
    AddUnit<CAir>("Wing 1", kKiel).AttachChild(carrier);
    AddUnit<CAir>("Wing 2", kKiel).AttachChild(carrier);
    // Whatever adding the units put here is dropped, and the fleets are entered again by name.
    // That fixes the order A, B, C and leaves the wings to be reached through Fleet B alone.
    stationed.RemoveAll();
    for (const char* name : {"Fleet A", "Fleet B", "Fleet C"}) {
        for (auto* node = Germany().GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString(name))
                stationed.AddTail(node->value);
        }
    }
    carrier.ToggleOutlinerExpanded();
    kiel.GetNavalBaseBuilding()->SetLevel(CFixedPoint(2.5f));
    kiel.GetNavalBaseBuilding()->SetSize(CFixedPoint(4));

    // Three fleets plus the two wings under the expanded Fleet B.
    EXPECT_EQ(CSideMenuBases::CountUnits(stationed, 1), 5);
    m_naval = std::make_unique<CSideMenuNaval>(m_owner);
    m_naval->Show();
    std::vector<CShownRow> rows = ShownRows(*m_naval->GetUnitList());
    EXPECT_EQ(static_cast<int>(rows.size()), m_naval->CountRows());
    const int base = IndexOf(rows, kiel.GetName().GetCharPtr());
    ASSERT_GE(base, 0);
    ASSERT_LT(base + 5, static_cast<int>(rows.size()));
    EXPECT_EQ(rows[base].window, "base");
    EXPECT_EQ(rows[base].detail, "2.50/4");
    // CShownRow does not keep the row's class, so the nodes are walked again to the base's index
    // to check the types of the base and of the unit after it.
    const auto* row = m_naval->GetUnitList()->GetRows().GetHead();
    for (int index = 0; index < base; ++index)
        row = row->next;
    EXPECT_NE(dynamic_cast<const CNavalBaseBrowserEntry*>(row->value), nullptr);
    EXPECT_NE(dynamic_cast<const CNavalUnitBrowserEntry*>(row->next->value), nullptr);
    const std::vector<std::string> names = {"Fleet A", "Fleet B", "Wing 1", "Wing 2", "Fleet C"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rows[base + 1 + i].name, names[i]);
        EXPECT_EQ(rows[base + 1 + i].x, rows[base].x) << "naval rows are not indented";
    }

    // A fleet that changes base without changing the count keeps its row.
    stationed.Remove(&first);
    // Takes the first of Germany's other base provinces that has a naval base.
    CUnitBaseProvince* other = nullptr;
    for (const auto* node = Germany().GetNavalBases().GetHead(); node && other == nullptr; node = node->next) {
        if (node->value != kKiel)
            other = GetCurrentGameState().GetProvince(node->value)->GetNavalBase();
    }
    ASSERT_NE(other, nullptr);
    other->GetUnits().AddTail(&first);
    // One base lost a fleet and another gained it, so the total is the same and the list is not
    // made again: Fleet A still stands under Kiel.
    m_naval->Refresh();
    EXPECT_EQ(ShownRows(*m_naval->GetUnitList())[base + 1].name, "Fleet A");
    other->GetUnits().Remove(&first);
}

TEST_F(SideMenuBrowserTest, BaseSizeShowsTheLevelWithTwoDecimalsAndTheWholeMaximum)
{
    CProvinceBuilding& building = *GetCurrentGameState().GetProvince(kKiel)->GetNavalBaseBuilding();
    struct Case
    {
        float level;
        int size;
        const char* expected;
    };
    // The levels are exact as floats, so the conversion itself brings no rounding into the two
    // decimals.
    for (const Case& c : {Case{4.0f, 4, "4.00/4"}, Case{2.5f, 4, "2.50/4"}, Case{0.0f, 10, "0.00/10"}}) {
        building.SetLevel(CFixedPoint(c.level));
        building.SetSize(CFixedPoint(c.size));
        EXPECT_EQ(std::string(FormatBaseSize(&building).GetCharPtr()), c.expected);
    }
}

TEST_F(SideMenuBrowserTest, TogglingOpensOneMenuAtATime)
{
    m_menus = std::make_unique<CSideMenus>(m_owner);
    m_menus->Toggle(CSideMenu::kArmy);
    EXPECT_TRUE(m_menus->Get(CSideMenu::kArmy)->IsVisible());
    EXPECT_EQ(m_owner.calls, std::vector<std::string>{"clear"});
    m_menus->Toggle(CSideMenu::kNaval);
    EXPECT_FALSE(m_menus->Get(CSideMenu::kArmy)->IsVisible());
    EXPECT_TRUE(m_menus->Get(CSideMenu::kNaval)->IsVisible());
    m_menus->Toggle(CSideMenu::kNaval);
    EXPECT_FALSE(m_menus->Get(CSideMenu::kNaval)->IsVisible());
    // Two openings and one closing leave two calls: opening a menu clears the selection, closing
    // it does not.
    EXPECT_EQ(m_owner.calls.size(), 2u);
}

TEST_F(SideMenuBrowserTest, ASelectedRowSelectsItsUnitWhileItExists)
{
    CUnit& army = AddUnit<CArmy>("Chosen Army", kBerlin, 2);
    // The row is made without a menu, so it can outlive its unit below.
    auto row = std::make_unique<CUnitBrowserEntry>(m_owner, army, 0);
    row->Select();
    EXPECT_EQ(m_owner.calls, (std::vector<std::string>{"clear", "select"}));
    ASSERT_EQ(m_owner.selection.size(), 1u);
    EXPECT_EQ(m_owner.selection[0], &army);
    Germany().RemoveUnit(&army);
    army.SetLocation(nullptr);
    delete &army;
    // The unit is deleted by now. The row must notice this in all three calls instead of using the
    // old object, and the screen hears nothing more.
    row->Select();
    row->OnExpand();
    row->Refresh();
    EXPECT_EQ(m_owner.calls.size(), 2u);
}

} // namespace
