/*
 * Fills and sizes the boxes that list a unit's sub-units, its children and the units it carries.
 * Fill makes the header and one row per listed unit; Update compares the row count with the unit's
 * present count and either fills again or only refreshes the rows on show. The shared base finds
 * rows, empties the list and works out a height that follows the number of rows. Rows are made
 * with new and handed to the list box, and EmptyList has it delete them. GetSize is to be asked
 * after Update, since a refill changes it.
 */
#include "source/views/unitlistwindows.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitcomposition.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/unitcompositionentries.h"
#include "source/views/widgetstate.h"

namespace
{

// Below this many carried and based units a fleet's sub-unit list may grow.
constexpr int kFewLoadedRows = 3;
constexpr int kArmyGroupLevel = 1;
constexpr int kDivisionLevel = 4;
// Indexed by level minus 1, so the keys must stay in the order of the levels 1 to 4.
constexpr const char* kLevelCountKeys[] = {"NUM_GROUPS", "NUM_ARMIES", "NUM_CORPS", "NUM_DIVISONS"};

// The line comes from the caller, so the source location points at the text's own use and not at
// this helper.
CString Text(int line, const char* key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key, variables);
}

CString Number(int value)
{
    return CString::FromInt(value);
}

CString SubUnitHeader(const CUnit& unit)
{
    if (unit.IsArmy())
        return Text(__LINE__, "LAND_COUNT", {{"NUM", Number(unit.GetSubUnitCount())}});
    int capital = 0;
    int escorts = 0;
    int other = 0;
    int bombers = 0;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnitDefinition& type = node->value->GetDefinition();
        capital += type.IsCapitalShip() ? 1 : 0;
        // A capital ship is counted as that alone, whatever else its type says, so the groups do
        // not overlap and the remainder below holds.
        other += !type.IsCapitalShip() && (type.IsTransport() || type.IsSub()) ? 1 : 0;
        bombers += type.IsBomber() ? 1 : 0;
    }
    if (unit.IsNavy()) {
        // Escorts are what is left: of 10 ships with 2 capital ships and 3 transports or
        // submarines, 5.
        escorts = unit.GetSubUnitCount() - capital - other;
        return Text(__LINE__, "NAVAL_COUNT",
                    {{"CAPITAL", Number(capital)}, {"ESCORTS", Number(escorts)}, {"OTHER", Number(other)}});
    }
    return Text(__LINE__, "AIR_COUNT",
                {{"FIGHTER", Number(unit.GetSubUnitCount() - bombers)}, {"BOMBER", Number(bombers)}});
}

bool IsCarrierBasedAir(const CUnit& unit)
{
    return unit.IsAir() && unit.IsBasedOnCarrier();
}

// The children the box lists, army groups first, each level in the
// children's order.
std::vector<CUnit*> ListedChildren(const CUnit& unit)
{
    std::vector<CUnit*> children;
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next) {
        if (!IsCarrierBasedAir(*node->value))
            InsertUnitByLevel(children, node->value);
    }
    return children;
}

CString ChildHeader(const std::vector<CUnit*>& children)
{
    int counts[std::size(kLevelCountKeys)] = {};
    for (const CUnit* child : children) {
        const int level = child->GetLevel();
        // A child of a level outside 1 to 4 is still listed but not counted, as it would index
        // past the array.
        if (level >= kArmyGroupLevel && level <= kDivisionLevel)
            ++counts[level - kArmyGroupLevel];
    }
    CString header;
    // Levels with no child are left out: counts of 0, 1, 0 and 3 give two parts, joined by one
    // comma.
    for (std::size_t index = 0; index < std::size(kLevelCountKeys); ++index) {
        if (counts[index] == 0)
            continue;
        if (!header.IsEmpty())
            header += ", ";
        header += Number(counts[index]) + " " +
                  GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kLevelCountKeys[index]);
    }
    return header;
}

// The capacity alone while nothing is carried, else the free part and the
// capacity in brackets.
CString CapacityHeader(const CUnit& unit, const CList<CUnit*>& carried)
{
    const int capacity = unit.GetTransportCapacity();
    // With a capacity of 100 and a load of 30 this reads 70 (100). The cast needs a CCarrierUnit
    // and is reached only when something is carried, so the list passed in must be the unit's own.
    const CString value = carried.IsEmpty()
                              ? Number(capacity)
                              : Number(capacity - static_cast<const CCarrierUnit&>(unit).GetLoadedWeight()) + " (" +
                                    Number(capacity) + ")";
    return Text(__LINE__, "LOAD_CAPACITY_LABEL", {{"NUM", value}});
}

} // namespace

// Counts what the loaded-units box lists: its Update compares the rows with this, so both must
// take in the same units, carried and based. A null carried list counts as none.
int CountLoadedRows(const CUnit& unit)
{
    const CList<CUnit*>* carried = GetCarriedUnits(unit);
    const int count = carried != nullptr ? carried->GetSize() : 0;
    return count + static_cast<int>(ListCarrierBasedAir(unit).size());
}

CUnitListWindow::CUnitListWindow(TInGameViewOwner& owner, CUnit& unit, const char* windowType, const char* labelIcon)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString(windowType)), m_unit(&unit, unit.GetName()),
      m_owner(&owner), m_labelIcon(labelIcon), m_list(GetWindow() != nullptr ? GetWindow()->GetListbox("list") : nullptr)
{
}

CUnitListWindow::~CUnitListWindow()
{
    // This body runs before the base destructor, so the rows are deleted while the base's window
    // is still there.
    EmptyList();
}

int CUnitListWindow::GetRowCount() const
{
    const CGuiListbox* list = GetList();
    return list != nullptr ? list->GetRowCount() : 0;
}

void CUnitListWindow::EmptyList() const
{
    if (CGuiListbox* list = GetList())
        list->DeleteAll();
}

// To be called after the last row is added, so that the rows are laid out together. The list is
// shown only in a visible window; a refill of a hidden box would otherwise bring it up by itself.
void CUnitListWindow::FinishList() const
{
    CGuiListbox* list = GetList();
    if (list == nullptr)
        return;
    list->Layout();
    if (GetWindow()->IsVisible())
        list->Show();
}

void CUnitListWindow::SetHeader(const CString& text) const
{
    if (GetWindow() != nullptr)
        SetWindowText(*GetWindow(), "header", text);
}

CUnitViewBaseEntry* CUnitListWindow::FindRow(const CGuiObject* widget) const
{
    const CGuiListbox* list = GetList();
    if (list == nullptr || widget == nullptr)
        return nullptr;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        auto* row = dynamic_cast<CUnitViewBaseEntry*>(node->value);
        if (row != nullptr && row->IsPointInside(widget))
            return row;
    }
    return nullptr;
}

void CUnitListWindow::RefreshRows() const
{
    // Rows scrolled out of sight are brought up to date once shown again.
    const CGuiListbox* list = GetList();
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        if (node->value->IsShown())
            node->value->Update();
    }
}

int CUnitListWindow::GetLabelHeight() const
{
    const CIcon* label = FindIcon(GetWindow(), m_labelIcon);
    return label != nullptr ? label->GetSize().y : 0;
}

CPoint<short> CUnitListWindow::GetSize() const
{
    // Asks the base for the window's own size; GetSize called plainly would come back to this
    // override.
    const CPoint<short> window = CUnitViewBaseEntry::GetSize();
    const int label = GetLabelHeight();
    const CGuiListbox* list = GetList();
    if (list == nullptr || list->GetRows().IsEmpty())
        return {window.x, static_cast<short>(label)};
    // The first row stands for all, so the rows must be equally high. With a window of 200 and a
    // label of 20, 5 rows of 30 give 20 + 150 = 170, and 10 rows are cut to 20 + 180 = 200.
    const int rows = list->GetRowCount() * list->GetRows().GetHeadData()->GetSize().y;
    return {window.x, static_cast<short>(label + std::min(rows, window.y - label))};
}

CTextLine CUnitListWindow::GetTooltip(const CGuiObject* widget) const
{
    const CUnitViewBaseEntry* row = FindRow(widget);
    return row != nullptr ? row->GetTooltip(widget) : CTextLine();
}

CWindowForSubUnitsEntry::CWindowForSubUnitsEntry(TInGameViewOwner& owner, CUnit& unit)
    : CUnitListWindow(owner, unit, "sup_subunits", "bg_label_brigade")
{
    Fill();
}

void CWindowForSubUnitsEntry::Fill()
{
    const CUnit* unit = ResolveUnit();
    CGuiListbox* list = GetList();
    if (unit == nullptr || list == nullptr)
        return;
    SetHeader(SubUnitHeader(*unit));
    EmptyList();
    CList<CSubUnit*> ordered;
    for (const auto* node = unit->GetSubUnitList().GetHead(); node; node = node->next)
        InsertSubUnitSorted(ordered, node->value);
    for (const auto* node = ordered.GetHead(); node; node = node->next)
        list->AddItem(new CSubUnitEntry(GetOwner(), *node->value), false);
    FinishList();
}

void CWindowForSubUnitsEntry::Update()
{
    const CUnit* unit = ResolveUnit();
    if (unit == nullptr)
        return;
    // A rebuild makes every row anew, so it runs only when the number of sub-units differs from
    // the rows; otherwise the rows on show are refreshed in place.
    if (GetRowCount() != unit->GetSubUnitCount())
        Fill();
    else
        RefreshRows();
}

CPoint<short> CWindowForSubUnitsEntry::GetSize() const
{
    const CPoint<short> window = CUnitViewBaseEntry::GetSize();
    const int label = GetLabelHeight();
    CGuiListbox* list = GetList();
    const CUnit* unit = ResolveUnit();
    if (list == nullptr || list->GetRows().IsEmpty() || unit == nullptr)
        return {window.x, static_cast<short>(label)};
    int room = window.y - label;
    // A fleet with fewer than 3 loaded rows gets a longer list. With a window of 200 and a label
    // of 20, room is 180 and becomes 340, then 320 after the next subtraction; for other units it
    // ends at 160.
    if (unit->IsNavy() && CountLoadedRows(*unit) < kFewLoadedRows)
        room = 2 * room - label;
    room -= label;
    const int rows = list->GetRowCount() * list->GetRows().GetHeadData()->GetSize().y;
    const short height = static_cast<short>(label + std::max(0, std::min(rows, room)));
    // Asking for the size also resizes the list box, so the stacking of the rows gives the list
    // its height.
    list->SetSize({static_cast<short>(list->GetSize().x), height});
    return {window.x, height};
}

CWindowForChildUnitsEntry::CWindowForChildUnitsEntry(TInGameViewOwner& owner, CUnit& unit)
    : CUnitListWindow(owner, unit, "sup_children", "children_label_bg"),
      m_selectAllGlue(this, &CWindowForChildUnitsEntry::OnSelectAll),
      m_selectAll(GetWindow() != nullptr ? GetWindow()->GetButton("select_all_childunits") : nullptr)
{
    BindButton(GetWindow(), "select_all_childunits", m_selectAllGlue);
    Fill();
}

CWindowForChildUnitsEntry::~CWindowForChildUnitsEntry()
{
    UnbindButton(GetWindow(), "select_all_childunits", m_selectAllGlue);
}

void CWindowForChildUnitsEntry::Fill()
{
    const CUnit* unit = ResolveUnit();
    CGuiListbox* list = GetList();
    if (unit == nullptr || list == nullptr)
        return;
    EmptyList();
    const std::vector<CUnit*> children = ListedChildren(*unit);
    for (CUnit* child : children)
        list->AddItem(new CChildUnitEntry(GetOwner(), *child), false);
    SetHeader(ChildHeader(children));
    FinishList();
}

void CWindowForChildUnitsEntry::Update()
{
    const CUnit* unit = ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    SetWidgetEnabled(m_selectAll, unit->IsArmy());
    // This count has to equal the number of rows Fill adds; if the two differed, each update would
    // rebuild the list.
    if (GetRowCount() != unit->CountBasedAirChildren())
        Fill();
    else
        RefreshRows();
}

void CWindowForChildUnitsEntry::OnSelectAll()
{
    // The selection is not cleared first, so the descendants join the units already selected.
    if (const CUnit* unit = ResolveUnit())
        SelectSameKindDescendants(*unit, [this](CUnit& descendant) { GetOwner().AddToSelection(&descendant); });
}

CWindowForLoadedUnitsEntry::CWindowForLoadedUnitsEntry(TInGameViewOwner& owner, CUnit& unit)
    : CUnitListWindow(owner, unit, "sup_loaded", "bg_loadedunits"),
      m_airGlue(this, &CWindowForLoadedUnitsEntry::OnSelectAir),
      m_landGlue(this, &CWindowForLoadedUnitsEntry::OnSelectLand),
      m_selectAir(GetWindow() != nullptr ? GetWindow()->GetButton("select_air") : nullptr),
      m_selectLand(GetWindow() != nullptr ? GetWindow()->GetButton("select_land") : nullptr)
{
    BindButton(GetWindow(), "select_air", m_airGlue);
    BindButton(GetWindow(), "select_land", m_landGlue);
    Fill();
}

CWindowForLoadedUnitsEntry::~CWindowForLoadedUnitsEntry()
{
    UnbindButton(GetWindow(), "select_air", m_airGlue);
    UnbindButton(GetWindow(), "select_land", m_landGlue);
}

void CWindowForLoadedUnitsEntry::Fill()
{
    const CUnit* unit = ResolveUnit();
    CGuiListbox* list = GetList();
    const CList<CUnit*>* carried = unit != nullptr ? GetCarriedUnits(*unit) : nullptr;
    // A unit with no carried list stops before the list is emptied, so nothing is deleted that
    // would not be filled again.
    if (carried == nullptr || list == nullptr)
        return;
    EmptyList();
    SetHeader(CapacityHeader(*unit, *carried));
    for (const auto* node = carried->GetHead(); node; node = node->next)
        list->AddItem(new CLoadedUnitEntry(GetOwner(), *node->value), false);
    // Based air units come after the carried ones, in the same kind of row; together they make up
    // CountLoadedRows.
    for (CUnit* based : ListCarrierBasedAir(*unit))
        list->AddItem(new CLoadedUnitEntry(GetOwner(), *based), false);
    FinishList();
}

// A fleet's list follows its cargo and its carriers' wings too, not only
// an air group's.
void CWindowForLoadedUnitsEntry::Update()
{
    const CUnit* unit = ResolveUnit();
    const CList<CUnit*>* carried = unit != nullptr ? GetCarriedUnits(*unit) : nullptr;
    if (carried == nullptr || GetWindow() == nullptr)
        return;
    if (GetRowCount() != CountLoadedRows(*unit))
        Fill();
    else
        RefreshRows();
    // Only a fleet keeps the air button, enabled while air units are based on its carriers; for an
    // air group it is hidden.
    if (unit->IsNavy())
        SetWidgetEnabled(m_selectAir, !ListCarrierBasedAir(*unit).empty());
    else
        SetWidgetVisible(m_selectAir, false);
    SetWidgetEnabled(m_selectLand, !carried->IsEmpty());
}

CTextLine CWindowForLoadedUnitsEntry::GetTooltip(const CGuiObject* widget) const
{
    // Rows answer for themselves; past them only the two buttons have a text, and any other widget
    // gets an empty line.
    if (const CUnitViewBaseEntry* row = FindRow(widget))
        return row->GetTooltip(widget);
    CTextLine line;
    if (widget != nullptr && widget->GetName() == "select_air")
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "UW_SELECT_AIR");
    else if (widget != nullptr && widget->GetName() == "select_land")
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "UW_SELECT_LAND");
    return line;
}

void CWindowForLoadedUnitsEntry::OnSelectAir()
{
    const CUnit* unit = ResolveUnit();
    if (unit == nullptr || !unit->IsNavy())
        return;
    // At once: the fleet still selected would keep air units out.
    GetOwner().ClearSelection();
    for (CUnit* based : ListCarrierBasedAir(*unit))
        GetOwner().AddToSelection(based);
}

void CWindowForLoadedUnitsEntry::OnSelectLand()
{
    const CUnit* unit = ResolveUnit();
    const CList<CUnit*>* carried = unit != nullptr ? GetCarriedUnits(*unit) : nullptr;
    // No test for a fleet here: any unit with a carried list will do, and an empty list leaves
    // nothing selected.
    if (carried == nullptr)
        return;
    GetOwner().ClearSelection();
    for (const auto* node = carried->GetHead(); node; node = node->next)
        GetOwner().AddToSelection(node->value);
}
