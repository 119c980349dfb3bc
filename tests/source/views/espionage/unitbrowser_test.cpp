/*
 * Checks the unit browser of the espionage view, which lists the units and bases of a target
 * country as far as spies and province intelligence reveal them. The tests build units for France,
 * set intelligence and spies, and open the view on France. They then compare two results: the map
 * that CollectSpiedUnits() fills with a level per unit, and the rows and count label on screen.
 * Units and intelligence have to be in place before the view is shown, because the list is built
 * from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/espionage/espionageview.h"
#include "tests/source/views/espionage/certainspies.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/espionage/espionageviewtest.h"

namespace
{

// What a list row shows, copied out of its widgets so that rows can be compared after the list has
// been rebuilt.
struct CRowTexts
{
    std::string name;
    std::string second;
    // False both for a row without a size icon and for one whose icon is hidden.
    bool sizeShown = false;
    bool operator==(const CRowTexts& other) const
    {
        return name == other.name && second == other.second && sizeShown == other.sizeShown;
    }
};

constexpr int kCorpsLevel = 3;
constexpr int kDivisionLevel = 4;

// The sample world starts without units: the tests give France its own, in
// its capital.
class UnitBrowserTest : public EspionageViewTest
{
protected:
    static CProvince& Capital()
    {
        return *GetCurrentGameState().GetProvince(Tag("FRA").GetCountry()->GetCapital());
    }
    // Puts a finished unit into the world and returns it, so that it can serve as the parent of
    // the next one. The unit comes from new and is handed to the country.
    static CUnit& AddUnit(CUnit* unit, CUnit* parent = nullptr)
    {
        const CCountryTag france = Tag("FRA");
        unit->SetOwner(france);
        AddSubUnitOf(*unit, *GetSubUnitDataBase().FindByKey(unit->IsNavy() ? "destroyer" : "infantry_brigade"));
        // CSpiedUnits is keyed by the type and number of a unit's ID, so units without an identity
        // of their own would fall on the same key.
        RegisterUnitIdentity(*unit);
        france.GetCountry()->AddUnit(unit);
        unit->SetLocation(&Capital());
        // The call is made on the new unit with its head as the argument, not the other way round;
        // the unit's GetParent() then gives that head.
        if (parent != nullptr)
            unit->AttachChild(*parent);
        return *unit;
    }
    // Corps of two divisions each.
    static void AddCorps(int count)
    {
        // One corps makes three units, all in the capital, so AddCorps(10) puts 30 units into a
        // single province.
        for (int corps = 0; corps < count; ++corps) {
            CUnit& head = AddUnit(new CArmy(kCorpsLevel));
            AddUnit(new CArmy(kDivisionLevel), &head);
            AddUnit(new CArmy(kDivisionLevel), &head);
        }
    }
    // The player sees no province of the world.
    static void ClearIntel()
    {
        const CCurrentGameState& state = GetCurrentGameState();
        for (int id = 0; id < state.GetNumProvinces(); ++id) {
            // Province ids may have gaps, for which GetProvince() gives null.
            if (CProvince* province = state.GetProvince(id))
                province->SetIntelLevel(Player().GetCountryTag(), 0);
        }
    }
    CEspionageView& ShowTarget(const CCountryTag& target)
    {
        CEspionageView& view = MakeView();
        view.Show();
        view.SelectTarget(target);
        return view;
    }
    std::vector<CRowTexts> UnitRows() const
    {
        std::vector<CRowTexts> rows;
        for (const auto* node = m_view->GetUnitListbox()->GetRows().GetHead(); node; node = node->next) {
            CFixedWindow* window = node->value->GetWindow();
            CRowTexts row;
            row.name = window->GetInstantTextBox("name")->GetText().GetString();
            // Unit rows have a location box. Rows of bases have a size box instead, and its text
            // is what the naval test takes apart.
            const CInstantTextBox* second = window->GetInstantTextBox("location");
            if (second == nullptr)
                second = window->GetInstantTextBox("size");
            row.second = second->GetText().GetString();
            const CIcon* size = window->GetIcon("counter_size");
            row.sizeShown = size != nullptr && size->IsVisible();
            rows.push_back(row);
        }
        return rows;
    }
    std::string UnitsLabel() const
    {
        return m_view->GetTargetWindow()->GetInstantTextBox("units_label")->GetText().GetString();
    }
    static std::string Counted(int count) { return "Units found: " + std::to_string(count); }
    // France as the target of the shown view, with the player's spies there.
    CEspionageView& SpyOnFrance(int spiesRaw)
    {
        // Spies are set before the view opens, so its first list already reflects them.
        SetSpies(Tag("FRA"), spiesRaw, 0);
        return ShowTarget(Tag("FRA"));
    }
    // Runs the collection again apart from the list on screen. The bases found on the way are
    // dropped, as the callers look only at units.
    static CSpiedUnits Collect(const CEspionageView& view)
    {
        CSpiedUnits spied;
        CFoundBases naval;
        CFoundBases air;
        view.CollectSpiedUnits(spied, naval, air);
        return spied;
    }
    static const CSpyUnitInfo& InfoOf(const CSpiedUnits& spied, const CUnit& unit)
    {
        // A unit that is not in the map makes at() throw, which fails the test at once.
        return spied.at({unit.GetID().type, unit.GetID().number});
    }
};

// Every unit found, each connection made: the sample's chances at 100.
class CertainSpiesTest : public UnitBrowserTest
{
protected:
    void PrepareGameFolder() override { ASSERT_TRUE(MakeSpiesCertain(".")); }
};

// With no spies, the intelligence level of the capital is the only source. The corps puts three
// units there, but only the first in the province gets the level of 2; the other two stay in the
// map at 0 and make no row.
TEST_F(UnitBrowserTest, WithoutSpiesIntelAloneShowsTheFirstUnitOfAProvince)
{
    ClearIntel();
    AddCorps(1);
    Capital().SetIntelLevel(Player().GetCountryTag(), 2);
    CEspionageView& view = SpyOnFrance(0);
    const CSpiedUnits spied = Collect(view);
    const CList<CUnit*>& units = Tag("FRA").GetCountry()->GetUnits();
    ASSERT_EQ(static_cast<int>(spied.size()), units.GetSize());
    const CUnit* first = Capital().GetUnits().GetHeadData();
    for (const auto& [key, info] : spied) {
        EXPECT_EQ(info.level, info.unit == first ? 2 : 0);
        EXPECT_FALSE(info.partial);
        EXPECT_EQ(info.commander, nullptr);
    }
    const std::vector<CRowTexts> rows = UnitRows();
    ASSERT_EQ(rows.size(), 1u);
    // Province intelligence gives away where the unit is, but neither its name nor its size.
    EXPECT_EQ(rows[0].name, "???");
    EXPECT_EQ(rows[0].second, Capital().GetName().GetString());
    EXPECT_FALSE(rows[0].sizeShown);
    EXPECT_EQ(UnitsLabel(), Counted(1));
}

TEST_F(CertainSpiesTest, ConnectedUnitsHideUnderACollapsedCommanderYetCount)
{
    AddCorps(10);
    CEspionageView& view = SpyOnFrance(10000);
    const CSpiedUnits spied = Collect(view);
    const CUnit* commander = nullptr;
    for (const auto& [key, info] : spied) {
        EXPECT_GE(info.level, 1);
        // Level 1 is the weakest find, and the partial flag has to agree with it.
        EXPECT_EQ(info.partial, info.level == 1);
        // Looks for an army shown under its own parent, where that parent has no commander itself.
        // Such a parent has a row at the top, so expanding it must bring new rows into view; a
        // parent hidden under another collapsed one would not.
        if (info.commander != nullptr && info.commander == info.unit->GetParent() && info.unit->IsArmy() &&
            InfoOf(spied, *info.commander).commander == nullptr)
            commander = info.commander;
    }
    ASSERT_NE(commander, nullptr);
    // The comparison below needs the units to start out hidden, so the flag is checked before it
    // is flipped.
    ASSERT_FALSE(commander->IsOutlinerExpanded());
    const std::string label = UnitsLabel();
    const std::size_t collapsed = UnitRows().size();
    const_cast<CUnit*>(commander)->ToggleOutlinerExpanded();
    // The flag lives on the unit and the view does not see it change, so the list is marked for
    // the next refresh.
    view.MarkUnitListDirty();
    view.Refresh();
    EXPECT_GT(UnitRows().size(), collapsed);
    // The label stays the same since it already counted the units hidden under the collapsed row.
    EXPECT_EQ(UnitsLabel(), label);
    const_cast<CUnit*>(commander)->ToggleOutlinerExpanded();
}

TEST_F(CertainSpiesTest, AUnitFoundByTheWeakestRollShowsNothingButItsCounter)
{
    AddCorps(10);
    const CSpiedUnits spied = Collect(SpyOnFrance(10000));
    int partialArmies = 0;
    for (const auto& [key, info] : spied)
        partialArmies += info.partial && info.unit->IsArmy() ? 1 : 0;
    // Without a partial find the comparison at the end would hold for any list, so one is required
    // first.
    ASSERT_GT(partialArmies, 0);
    int unknown = 0;
    for (const CRowTexts& row : UnitRows()) {
        if (row.name == "???" && row.second == "???") {
            EXPECT_FALSE(row.sizeShown);
            ++unknown;
        }
    }
    // Every partial army needs a visible row of its own, so none may be hidden under a commander.
    // The count may be higher, as other rows can look the same.
    EXPECT_GE(unknown, partialArmies);
}

TEST_F(UnitBrowserTest, FoundNavalBasesWithoutFleetsListTheirBasesAndCountNone)
{
    ClearIntel();
    CCountry& france = *Tag("FRA").GetCountry();
    // The list of naval bases is read only after this update, and the check for an empty list
    // guards the rest of the test.
    france.UpdateRelationLists();
    const CList<int>& bases = france.GetNavalBases();
    ASSERT_FALSE(bases.IsEmpty());
    for (const auto* node = bases.GetHead(); node; node = node->next)
        GetCurrentGameState().GetProvince(node->value)->SetIntelLevel(Player().GetCountryTag(), 1);
    // No spies and no fleets: level 1 intelligence on the base provinces is all there is to find
    // them by.
    CEspionageView& view = SpyOnFrance(0);
    view.OnViewNaval();
    const std::vector<CRowTexts> rows = UnitRows();
    ASSERT_EQ(static_cast<int>(rows.size()), bases.GetSize());
    for (const CRowTexts& row : rows) {
        const std::size_t slash = row.second.find('/');
        ASSERT_NE(slash, std::string::npos) << row.second;
        // The text is two numbers around a slash, and the first may not exceed the second.
        EXPECT_LE(std::stod(row.second.substr(0, slash)), std::stod(row.second.substr(slash + 1))) << row.second;
    }
    // The label counts units and not rows, so a list full of bases still reads 0.
    EXPECT_EQ(UnitsLabel(), Counted(0));
    EXPECT_EQ(view.GetUnitBrowserMode(), CEspionageView::kNavalBrowser);
    view.OnViewArmy();
    EXPECT_EQ(view.GetUnitBrowserMode(), CEspionageView::kArmyBrowser);
}

TEST_F(CertainSpiesTest, ListsRebuiltWithinAMonthAreAlike)
{
    AddCorps(5);
    AddUnit(new CNavy());
    CEspionageView& view = SpyOnFrance(6000);
    // The rebuild collects the units anew while the date stands still, so rows and label must
    // repeat in each mode. The test adds armies and one fleet but no air unit, so the air pass
    // covers a list without units of its own.
    for (auto mode : {&CEspionageView::OnViewArmy, &CEspionageView::OnViewNaval, &CEspionageView::OnViewAir}) {
        (view.*mode)();
        const std::vector<CRowTexts> first = UnitRows();
        const std::string label = UnitsLabel();
        view.RebuildUnitBrowser();
        EXPECT_EQ(UnitRows(), first);
        EXPECT_EQ(UnitsLabel(), label);
    }
}

} // namespace
