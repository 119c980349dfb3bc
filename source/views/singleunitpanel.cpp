/*
 * Fills the listbox of one window with rows about a single unit and keeps them in step with it.
 * SetUnit stores only a reference, Refresh builds the rows and shows the window, and Update then
 * lets the rows refresh themselves and compares fresh counts with those in m_counts to choose
 * between a full rebuild, a new list height or nothing. Rebuild is the one place that adds rows,
 * always in the same order, and it deletes the old ones first. The listbox is looked up through
 * the window at each use, so a panel without a window does nothing.
 */
#include "source/views/singleunitpanel.h"

#include "morvanelib/graphics/texturereleasedelay.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/kovgui.h"
#include "source/combat/combat.h"
#include "source/units/unit.h"
#include "source/views/singleunitbuttons.h"
#include "source/views/singleunitpanelrows.h"
#include "source/views/stanceentry.h"
#include "source/views/unitpanelowner.h"
#include "source/views/unitcompositionentries.h"
#include "source/views/unitlistwindows.h"
#include "source/views/unitplanentries.h"
#include "source/views/unitstatusentry.h"
#include "source/views/unitview.h"

#include <vector>

namespace
{

constexpr char kWindowType[] = "single_unitpanel";
constexpr char kListName[] = "list";
// The listbox measures two pixels more than its rows.
constexpr int kListMargin = 2;

bool IsValidBattle(const CCombat* battle)
{
    return battle != nullptr && battle->IsValid();
}

} // namespace

CSingleUnitPanel::CSingleUnitPanel(TUnitPanelOwner& owner) : m_owner(&owner)
{
    CKovGui* gui = owner.GetViewGui();
    if (gui == nullptr || gui->FindType(kWindowType) == nullptr)
        return;
    m_window = gui->CreateWindow(kWindowType);
    if (m_window != nullptr)
        m_window->Hide();
}

CSingleUnitPanel::~CSingleUnitPanel()
{
    // The rows go first because the listbox is reached through the window, which is released next.
    DeleteRows();
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CSingleUnitPanel::SetUnit(CUnit* unit)
{
    if (unit == nullptr)
        Close();
    // The rows of an earlier unit stay until Refresh is called: Update by itself rebuilds only on
    // a request or when the counts differ.
    m_unit = CRef(unit, unit != nullptr ? unit->GetName() : CString());
}

CGuiListbox* CSingleUnitPanel::GetList() const
{
    return m_window != nullptr ? m_window->GetListbox(kListName) : nullptr;
}

CUnitView* CSingleUnitPanel::GetUnitBox() const
{
    return FindRow<CUnitView>();
}

void CSingleUnitPanel::Refresh()
{
    Rebuild();
    if (m_window != nullptr && GetUnit() != nullptr)
        m_window->Show();
    Update();
}

CSingleUnitPanel::CCounts CSingleUnitPanel::Count(const CUnit& unit)
{
    CCounts counts;
    for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
        ++counts.ancestors;
    // The filter is the same as in AddBattleRows, so a battle that ends changes the count and its
    // row goes. A unit with a parent and a grandparent, one valid and one ended combat and a valid
    // raid gives 2 ancestors and 1 + 0 + 1 = 2 battles.
    for (const auto* node = unit.GetCombats().GetHead(); node; node = node->next)
        counts.battles += IsValidBattle(node->value) ? 1 : 0;
    counts.battles += IsValidBattle(unit.GetBombingRaid()) ? 1 : 0;
    counts.aiControlled = unit.GetControllingAIUnit() != nullptr;
    return counts;
}

void CSingleUnitPanel::Update()
{
    CGuiListbox* list = GetList();
    if (list == nullptr)
        return;
    // A row may call RequestRebuild from its own Update. The flag is read only after the loop, as
    // a rebuild inside it would delete the nodes being walked.
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next)
        node->value->Update();
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
        return;
    if (m_rebuildRequested || !(Count(*unit) == m_counts))
        Rebuild();
    else if (MeasureRows(*list) != list->GetSize().y)
        FitListToRows(*list);
    // Cleared only here, so a request made while the list or the unit is missing survives the
    // early returns above.
    m_rebuildRequested = false;
}

// Rows show every sprite before hiding some: the delay keeps the hidden
// ones' files from being read again for each row.
void CSingleUnitPanel::Rebuild()
{
    const CTextureReleaseDelay delay;
    CGuiListbox* list = GetList();
    m_counts = CCounts();
    // Emptied before the unit is resolved, so a unit that is gone leaves no rows behind, and the
    // counts reset above match the empty list.
    DeleteRows();
    CUnit* unit = GetUnit();
    if (list == nullptr || unit == nullptr)
        return;
    list->ScrollToTop();
    AddParentRows(*list, *unit);
    list->AddItem(new CUnitView(*unit, *m_owner, true), false);
    AddStatusRow(*list, *unit);
    list->AddItem(new CCurrentOrdersEntry(*m_owner, *unit), false);
    AddAIRows(*list, *unit);
    list->AddItem(new CSingleUnitButtons(*m_owner, *unit), false);
    AddCompositionRows(*list, *unit);
    AddBattleRows(*list, *unit);
    // Counted from the same unit the rows were just made from, so the next Update finds equal
    // counts and does not rebuild again.
    m_counts = Count(*unit);
    FitListToRows(*list);
}

void CSingleUnitPanel::AddAIRows(CGuiListbox& list, CUnit& unit)
{
    // Levels are compared as numbers: from kDivisionLevel upwards no row is added here. Below it
    // the objectives row is always there, the other three only under AI control.
    if (unit.GetLevel() >= kDivisionLevel)
        return;
    list.AddItem(new CObjectivesEntry(*m_owner, unit, *this), false);
    if (!unit.IsAIControlled())
        return;
    list.AddItem(new CUnitStanceEntry(*m_owner, unit), false);
    list.AddItem(new CPowerRatioEntry(*m_owner, unit), false);
    list.AddItem(new CDesiredAssetsEntry(*m_owner, unit), false);
}

void CSingleUnitPanel::AddBattleRows(CGuiListbox& list, CUnit& unit)
{
    for (const auto* node = unit.GetCombats().GetHead(); node; node = node->next) {
        if (IsValidBattle(node->value))
            list.AddItem(new CCombatEntry(*m_owner, unit, *node->value), false);
    }
    // The raid is held apart from the list of combats, so it needs its own check, and its row
    // comes last.
    if (IsValidBattle(unit.GetBombingRaid()))
        list.AddItem(new CCombatEntry(*m_owner, unit, *unit.GetBombingRaid()), false);
}

void CSingleUnitPanel::AddParentRows(CGuiListbox& list, CUnit& unit)
{
    TInGameViewOwner* screen = m_owner->GetInGameViewOwner();
    if (screen == nullptr)
        return;
    std::vector<CUnit*> ancestors;
    // The walk runs upwards, so each ancestor goes in front of those found before: parent A gives
    // {A}, then A's parent B gives {B, A}.
    for (CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
        ancestors.insert(ancestors.begin(), above);
    for (CUnit* ancestor : ancestors)
        list.AddItem(new CParentUnitEntry(*screen, *ancestor), false);
}

void CSingleUnitPanel::AddStatusRow(CGuiListbox& list, CUnit& unit)
{
    if (TInGameViewOwner* screen = m_owner->GetInGameViewOwner())
        list.AddItem(new CUnitStatusEntry(*screen, unit), false);
}

void CSingleUnitPanel::AddCompositionRows(CGuiListbox& list, CUnit& unit)
{
    TInGameViewOwner* screen = m_owner->GetInGameViewOwner();
    if (screen == nullptr)
        return;
    list.AddItem(new CWindowForSubUnitsEntry(*screen, unit), false);
    if (unit.CountBasedAirChildren() != 0)
        list.AddItem(new CWindowForChildUnitsEntry(*screen, unit), false);
    // This row depends on the kind of unit, not on whether anything is loaded, unlike the row for
    // air children above.
    if (unit.IsNavy() || unit.IsAir())
        list.AddItem(new CWindowForLoadedUnitsEntry(*screen, unit), false);
}

int CSingleUnitPanel::MeasureRows(const CGuiListbox& list)
{
    // Rows of 40 and 25 pixels give 2 + 40 + 25 = 67; Update refits the list when its height is
    // anything else.
    int height = kListMargin;
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next)
        height += node->value->GetSize().y;
    return height;
}

void CSingleUnitPanel::FitListToRows(CGuiListbox& list) const
{
    list.Layout();
    // The width is kept and only the height follows the rows. Both pass through a short, so the
    // total has to fit one.
    list.SetSize({static_cast<short>(list.GetSize().x), static_cast<short>(MeasureRows(list))});
    list.Layout();
    // A rebuild can run while the panel is hidden; the list must not appear then.
    if (m_window != nullptr && m_window->IsVisible())
        list.Show();
}

void CSingleUnitPanel::DeleteRows()
{
    if (CGuiListbox* list = GetList())
        list->DeleteAll();
}

void CSingleUnitPanel::Close()
{
    // The window is only hidden, so a later SetUnit and Refresh use it again.
    if (m_window != nullptr)
        m_window->Hide();
    DeleteRows();
    m_unit = CRef();
    m_counts = CCounts();
}

bool CSingleUnitPanel::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

std::optional<CTextLine> CSingleUnitPanel::GetTooltip(const CGuiObject& widget) const
{
    const CGuiListbox* list = GetList();
    // IsVisible comes first because it also proves m_window non-null for the Owns call.
    if (!IsVisible() || list == nullptr || !(&widget == m_window || m_window->Owns(&widget)))
        return std::nullopt;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        const auto* row = dynamic_cast<const CUnitViewBaseEntry*>(node->value);
        if (row != nullptr && row->IsPointInside(&widget))
            return row->GetTooltip(&widget);
    }
    // The widget is the panel's but no row claims it: an empty line, unlike nullopt, tells the
    // caller that the question is answered.
    return CTextLine();
}
