/*
 * Lists the player's units in the side menus, armies as a tree and air or naval units under their
 * bases. Refresh counts the rows the list should have and fills it anew when the number differs;
 * otherwise it refreshes the rows in place. Counting and adding go through the same visiting
 * functions, so both follow one set of rules. The derived menus supply AddRows and CountRows,
 * which must agree, or the list would be filled again at every Refresh.
 */
#include "source/views/sidemenubrowsers.h"

#include "morvanelib/gui/guilistbox.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/playercountry.h"
#include "source/views/sidemenuentries.h"

namespace
{

// Visits the units a browser lists, in list order, each expanded unit's
// children right after it one level deeper. Depth 0 takes only top-level
// units, and with armiesOnly top-level units only when they are armies.
template <class TVisit>
void VisitBrowserUnits(const CList<CUnit*>& units, int depth, bool armiesOnly, const TVisit& visit)
{
    for (const auto* node = units.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        // The country's list can also hold units below others. They are skipped here and appear
        // through their parents, so that they are not listed twice.
        if (depth == 0 && !unit.IsTopLevel())
            continue;
        if (armiesOnly && unit.IsTopLevel() && !unit.IsArmy())
            continue;
        visit(unit, depth);
        // Children of a collapsed unit are neither listed nor counted. An expanded unit at depth 0
        // with two collapsed children gives three rows, at depths 0, 1 and 1.
        if (unit.IsOutlinerExpanded())
            VisitBrowserUnits(unit.GetChildren(), depth + 1, armiesOnly, visit);
    }
}

int CountVisited(const CList<CUnit*>& units, int depth, bool armiesOnly)
{
    int count = 0;
    VisitBrowserUnits(units, depth, armiesOnly, [&count](const CUnit&, int) { ++count; });
    return count;
}

// The provinces of a list of province ids, in list order.
template <class TVisit>
void VisitBases(const CList<int>& ids, const TVisit& visit)
{
    for (const auto* node = ids.GetHead(); node; node = node->next) {
        // An id without a province is passed over, both in adding and in counting.
        if (CProvince* province = GetCurrentGameState().GetProvince(node->value))
            visit(*province);
    }
}

const CList<CUnit*>& StationedUnits(const CProvince& province, bool air)
{
    // Static, because the function returns a reference that must stay valid after the call.
    static const CList<CUnit*> none;
    const CUnitBaseProvince* base = air ? province.GetAirBase() : province.GetNavalBase();
    return base != nullptr ? base->GetUnits() : none;
}

} // namespace

void CUnitBrowser::Show()
{
    CSideMenu::Show();
    Fill();
}

void CUnitBrowser::Refresh()
{
    CGuiListbox* list = GetUnitList();
    if (list == nullptr)
        return;
    // Expanding a unit changes the count: one row with three collapsed children goes from 1 to 4,
    // and the list is filled anew.
    if (list->GetRowCount() != CountRows())
        Fill();
    else
        RefreshRows(*list);
}

void CUnitBrowser::Fill()
{
    CGuiListbox* list = GetUnitList();
    if (list == nullptr)
        return;
    list->DeleteAll();
    if (const CCountry* country = GetPlayerCountryRecord())
        AddRows(*list, *country);
    list->Layout();
    // New rows are refreshed at once, so they need not wait for the next frame.
    RefreshRows(*list);
}

void CUnitBrowser::RefreshRows(const CGuiListbox& list)
{
    // The cast is unchecked, so a derived menu may add only rows that are CBrowserRow.
    for (auto* node = list.GetRows().GetHead(); node; node = node->next)
        static_cast<CBrowserRow*>(node->value)->Refresh();
}

CSideMenuArmy::CSideMenuArmy(TInGameViewOwner& owner) : CUnitBrowser(owner, CString("sidebar_army")) {}

void CSideMenuArmy::AddRows(CGuiListbox& list, const CCountry& country)
{
    AddUnits(list, country.GetUnits(), 0);
}

int CSideMenuArmy::CountRows() const
{
    const CCountry* country = GetPlayerCountryRecord();
    return country != nullptr ? CountUnits(country->GetUnits(), 0) : 0;
}

void CSideMenuArmy::AddUnits(CGuiListbox& list, const CList<CUnit*>& units, int depth)
{
    VisitBrowserUnits(units, depth, true, [&](CUnit& unit, int level) {
        list.AddItem(new CUnitBrowserEntry(GetOwner(), unit, level), false);
    });
}

int CSideMenuArmy::CountUnits(const CList<CUnit*>& units, int depth)
{
    return CountVisited(units, depth, true);
}

CSideMenuBases::CSideMenuBases(TInGameViewOwner& owner, const CString& windowType, bool air)
    : CUnitBrowser(owner, windowType), m_air(air)
{
}

void CSideMenuBases::AddRows(CGuiListbox& list, const CCountry& country)
{
    VisitBases(m_air ? country.GetAirBases() : country.GetNavalBases(), [&](CProvince& province) {
        // The cast gives both branches one type, as pointers to two different row classes have no
        // common type by themselves.
        CBrowserRow* row = m_air ? static_cast<CBrowserRow*>(new CAirBaseBrowserEntry(GetOwner(), province))
                                 : new CNavalBaseBrowserEntry(GetOwner(), province);
        list.AddItem(row, false);
        // Starting at depth 1 places the units below their base and passes by the top-level test,
        // so the base's own list decides what appears.
        AddUnits(list, StationedUnits(province, m_air), 1);
    });
}

int CSideMenuBases::CountRows() const
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return 0;
    int rows = 0;
    VisitBases(m_air ? country->GetAirBases() : country->GetNavalBases(), [&](const CProvince& province) {
        // One row for the base and the rest for its units: two bases with 3 and 0 collapsed units
        // give 4 + 1 = 5.
        rows += 1 + CountUnits(StationedUnits(province, m_air), 1);
    });
    return rows;
}

void CSideMenuBases::AddUnits(CGuiListbox& list, const CList<CUnit*>& units, int depth)
{
    // Armies are not singled out here, since that filter would drop the top-level air units and
    // fleets.
    VisitBrowserUnits(units, depth, false, [&](CUnit& unit, int level) {
        CBrowserRow* row = m_air ? static_cast<CBrowserRow*>(new CAirUnitBrowserEntry(GetOwner(), unit, level))
                                 : new CNavalUnitBrowserEntry(GetOwner(), unit, level);
        list.AddItem(row, false);
    });
}

int CSideMenuBases::CountUnits(const CList<CUnit*>& units, int depth)
{
    return CountVisited(units, depth, false);
}
