/*
 * Lets the player pick one unit to lend, hand back or reclaim, and writes it into the dialog's
 * copy of the action. GetSource turns the action into a unit list and a mode, IsListed filters by
 * them, and WalkListedUnits applies that filter both when rows are added and when they are
 * counted. Ticks arrive through SelectUnit and DeselectUnit, which keep m_selection, the rows, the
 * action's unit and the description in step. Update compares the count with the rows shown and
 * rebuilds the list when they differ.
 */
#include "source/views/diplomacy/expeditionaryforcedialog.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/diplomacy/browseritem.h"
#include "source/views/diplomacy/unitdescendants.h"
#include "source/views/listscroll.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kLayoutType = "ExpeditionDialog";
constexpr int kHoursPerDay = 24;

// The unit texts by category, in the order the description looks for a
// selection.
struct CCategoryText
{
    CExpeditionaryForceDialog::ECategory category;
    const char* key;
};
// DescribeUnit takes the first category with a selection, so the order here sets the priority. It
// is not the order of the enum's values, which index m_selection.
constexpr CCategoryText kUnitTexts[] = {{CExpeditionaryForceDialog::kArmy, "EXPEDNEWDESC_ARMY"},
                                        {CExpeditionaryForceDialog::kNavy, "EXPEDNEWDESC_NAVY"},
                                        {CExpeditionaryForceDialog::kAir, "EXPEDNEWDESC_AIR"}};

bool IsOfCategory(const CUnit& unit, CExpeditionaryForceDialog::ECategory category)
{
    switch (category) {
    case CExpeditionaryForceDialog::kArmy:
        return unit.IsArmy();
    case CExpeditionaryForceDialog::kNavy:
        return unit.IsNavy();
    case CExpeditionaryForceDialog::kAir:
        return unit.IsAir();
    }
    return false;
}

bool IsOnLoanFrom(const CUnit* unit, const CCountryTag& owner)
{
    // A null unit counts as not on loan, which lets IsListed pass a parent without checking it.
    return unit != nullptr && unit->IsExpeditionary() && unit->GetExpeditionaryOwner() == owner;
}

template <typename TVisit>
void ForEachRow(const CGuiListbox* list, TVisit visit)
{
    if (list == nullptr)
        return;
    // The next node is read after the visit, so a visitor must not delete the row it is given.
    // Rows of another type are passed over.
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        if (auto* row = dynamic_cast<CBrowserItem*>(node->value))
            visit(*row);
    }
}

bool HoldsUnit(const std::vector<CRef>& selection, const CID& id)
{
    return std::any_of(selection.begin(), selection.end(), [&id](const CRef& ref) { return ref.GetID() == id; });
}

} // namespace

CExpeditionaryForceDialog::CExpeditionaryForceDialog(CKovIdler& idler, const CDiplomaticAction& action,
                                                     CDiplomacyView& view)
    : CProposalDialog(idler, CString(kLayoutType), action, view),
      m_airGlue(this, &CExpeditionaryForceDialog::OnAirButton),
      m_armyGlue(this, &CExpeditionaryForceDialog::OnArmyButton),
      m_navyGlue(this, &CExpeditionaryForceDialog::OnNavyButton)
{
    // The base class has already taken the action and the layout by now, and the list and the
    // description both depend on them.
    BindCategoryButtons(true);
    RebuildUnitList();
    RefreshDescription();
    if (CKovDialogGui* window = GetWindow()) {
        if (CIcon* background = window->GetIcon("diplo_popup_chance_bg"))
            background->ForceHide();
        SetWidgetVisible(window->GetTextBox("chance_string"), false);
    }
}

CExpeditionaryForceDialog::~CExpeditionaryForceDialog()
{
    // The buttons must drop the glues before these members are destroyed.
    BindCategoryButtons(false);
}

void CExpeditionaryForceDialog::BindCategoryButtons(bool bind)
{
    BindDialogButtons(*this, {{"ArmyButton", &m_armyGlue}, {"AirButton", &m_airGlue}, {"NavyButton", &m_navyGlue}},
                      bind);
}

CSendExpeditionaryForceAction& CExpeditionaryForceDialog::GetExpeditionCopy() const
{
    // The cast is unchecked, so the dialog may only be created with an action that really is a
    // CSendExpeditionaryForceAction.
    return static_cast<CSendExpeditionaryForceAction&>(GetActionCopy());
}

const CSendExpeditionaryForceAction& CExpeditionaryForceDialog::GetExpedition() const
{
    return GetExpeditionCopy();
}

CGuiListbox* CExpeditionaryForceDialog::GetUnitList() const
{
    return GetWindow() != nullptr ? GetWindow()->GetListbox("unitlist_list") : nullptr;
}

CExpeditionaryForceDialog::CSource CExpeditionaryForceDialog::GetSource() const
{
    const CSendExpeditionaryForceAction& expedition = GetExpedition();
    CSource source;
    // The action's value flag chooses the mode: set means lending, clear means that lent units go
    // back.
    source.retrieve = !expedition.GetValue();
    const CCountry* units = GetPlayerCountryRecord();
    // With a SEND claim the player's own list is searched for units the recipient owns. With
    // another claim type the recipient's list is searched for units the actor owns. When lending,
    // the player's list is used and owner plays no part.
    if (source.retrieve && expedition.GetClaimType() == CSendExpeditionaryForceAction::SEND) {
        source.owner = expedition.GetRecipient();
    } else if (source.retrieve) {
        source.owner = expedition.GetActor();
        units = expedition.GetRecipient().GetCountry();
    }
    source.units = units != nullptr ? &units->GetUnits() : nullptr;
    return source;
}

bool CExpeditionaryForceDialog::IsListed(const CUnit& unit, int depth, const CSource& source) const
{
    // Returning needs units on loan from the owner; lending needs units that are not on loan at
    // all, so a borrowed unit cannot be lent on.
    if (source.retrieve ? !IsOnLoanFrom(&unit, source.owner) : unit.IsExpeditionary())
        return false;
    if (!IsOfCategory(unit, m_category))
        return false;
    if (source.retrieve) {
        // A unit dated before the end is already on its way back.
        if (unit.GetExpeditionaryDate() < GetDefines()->GetEndDate())
            return false;
        // A lent unit whose parent is on loan from the same owner gets no row at depth 0, because
        // it belongs under its parent's row. Without this test it would appear twice once the
        // parent is expanded.
        return depth > 0 || !IsOnLoanFrom(unit.GetParent(), source.owner);
    }
    // When lending armies, only top-level units start a tree; units below them come in through the
    // recursion with a depth above 0. Navies and air units are not walked recursively, so they are
    // listed flat.
    return m_category != kArmy || depth > 0 || unit.IsTopLevel();
}

template <typename TVisit>
void CExpeditionaryForceDialog::WalkListedUnits(const CList<CUnit*>& units, int depth, const CSource& source,
                                                TVisit& visit) const
{
    for (const auto* node = units.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        // Skipping a unit skips its whole subtree too, as the recursion starts only from listed
        // units.
        if (!IsListed(unit, depth, source))
            continue;
        visit(unit, depth);
        // Expanding or collapsing an army changes the number of listed units, which is how Update
        // notices it and rebuilds the list.
        if (m_category == kArmy && unit.IsOutlinerExpanded())
            WalkListedUnits(unit.GetChildren(), depth + 1, source, visit);
    }
}

int CExpeditionaryForceDialog::CountListedUnits() const
{
    const CSource source = GetSource();
    int count = 0;
    auto countRow = [&count](CUnit&, int) { ++count; };
    if (source.units != nullptr)
        WalkListedUnits(*source.units, 0, source, countRow);
    return count;
}

void CExpeditionaryForceDialog::AddUnitRows(const CSource& source)
{
    CGuiListbox* list = GetUnitList();
    if (list == nullptr || source.units == nullptr)
        return;
    auto addRow = [this, list](CUnit& unit, int depth) {
        list->AddItem(new CBrowserItem(GetOwner(), *this, unit, depth), false);
    };
    WalkListedUnits(*source.units, 0, source, addRow);
}

void CExpeditionaryForceDialog::RebuildUnitList()
{
    CGuiListbox* list = GetUnitList();
    if (list == nullptr)
        return;
    // Position and row count must be read before DeleteAll empties the list.
    const float scroll = GetScrollValue(*list);
    const int oldCount = list->GetRowCount();
    list->DeleteAll();
    AddUnitRows(GetSource());
    list->Layout();
    // SelectUnit clears m_selection, so the loop runs over a copy; iterating the member itself
    // would pull the vectors away under the loop.
    const std::array<std::vector<CRef>, 3> selection = m_selection;
    ForEachRow(list, [&](CBrowserItem& row) {
        for (const std::vector<CRef>& selected : selection) {
            if (HoldsUnit(selected, row.GetUnitRef().GetID()))
                SelectUnit(row, true);
        }
    });
    // An empty old list has no proportion to keep and would make the division below divide by
    // zero.
    if (scroll == kNoScrollValue || oldCount == 0)
        return;
    // Scales the position by the change in length: a value of 40 with 10 rows becomes 60 with 15.
    // The casts keep the ratio from being cut to a whole number.
    const float moved = scroll * static_cast<float>(list->GetRowCount()) / static_cast<float>(oldCount);
    if (moved > kNoScrollValue)
        SetScrollValue(*list, moved);
}

void CExpeditionaryForceDialog::ShowCategory(ECategory category)
{
    // The selection is left alone here, so a unit ticked in one category stays chosen while
    // another is shown, until a different row is ticked.
    m_category = category;
    RebuildUnitList();
}

bool CExpeditionaryForceDialog::HasSelection() const
{
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [](const std::vector<CRef>& selected) { return !selected.empty(); });
}

bool CExpeditionaryForceDialog::Update()
{
    CGuiListbox* list = GetUnitList();
    if (list != nullptr && CountListedUnits() != list->GetRowCount())
        RebuildUnitList();
    else
        ForEachRow(list, [](CBrowserItem& row) { row.Update(); });
    // Runs on every update, so the agree button follows the selection whichever path changed it.
    SetWidgetEnabled(GetAgreeButton(), HasSelection());
    return CProposalDialog::Update();
}

void CExpeditionaryForceDialog::MarkDescendantRows(const CBrowserItem& row, bool ticked)
{
    bool after = false;
    bool below = true;
    ForEachRow(GetUnitList(), [&](CBrowserItem& other) {
        if (&other == &row) {
            after = true;
            return;
        }
        // Once a row at the same or a lesser depth follows, below stays false and the rest are
        // ignored. With depths 0, 1, 2, 1, 2 and the second row given, only the third is marked:
        // the fourth ends the subtree, so the fifth is left alone although it is deeper.
        below = below && (!after || other.GetDepth() > row.GetDepth());
        if (!after || !below)
            return;
        if (ticked)
            other.Check();
        else
            other.Uncheck();
    });
}

void CExpeditionaryForceDialog::SelectUnit(CBrowserItem& row, bool tickDescendants)
{
    // All three categories are emptied, not just the shown one, so at most one unit is chosen in
    // the whole dialog.
    for (std::vector<CRef>& selected : m_selection)
        selected.clear();
    ForEachRow(GetUnitList(), [&row](CBrowserItem& other) {
        if (&other != &row)
            other.Uncheck();
    });
    m_selection[m_category].push_back(row.GetUnitRef());
    row.Check();
    // Descendants get a tick on their rows only; the selection and the action hold just the unit
    // at the top.
    if (tickDescendants && row.ResolveUnit() != nullptr)
        MarkDescendantRows(row, true);
    GetExpeditionCopy().SetUnit(row.ResolveUnit());
    RefreshDescription();
}

void CExpeditionaryForceDialog::RemoveDescendants(const CUnit& unit, std::vector<CRef>& selection)
{
    for (const auto* child = unit.GetChildren().GetHead(); child; child = child->next) {
        // The walk follows the unit tree, not the rows, so descendants hidden under a collapsed
        // unit are removed too.
        const CID id = child->value->GetID();
        selection.erase(std::remove_if(selection.begin(), selection.end(),
                                       [&id](const CRef& ref) { return ref.GetID() == id; }),
                        selection.end());
        RemoveDescendants(*child->value, selection);
    }
}

void CExpeditionaryForceDialog::DeselectUnit(CBrowserItem& row, bool untickDescendants)
{
    std::vector<CRef>& selection = m_selection[m_category];
    const CID id = row.GetUnitRef().GetID();
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&id](const CRef& ref) { return ref.GetID() == id; }),
                    selection.end());
    // If the unit no longer resolves, its own reference has already been removed by ID and only
    // the descendants are skipped.
    if (const CUnit* unit = row.ResolveUnit())
        RemoveDescendants(*unit, selection);
    if (untickDescendants)
        MarkDescendantRows(row, false);
    GetExpeditionCopy().SetUnit(nullptr);
    RefreshDescription();
}

void CExpeditionaryForceDialog::SelectRememberedUnit(const CRef& unit)
{
    // When the unit has no row in the category shown, nothing changes. SelectUnit adds and removes
    // no rows, so calling it during the walk is allowed.
    ForEachRow(GetUnitList(), [&](CBrowserItem& row) {
        if (row.GetUnitRef().GetID() == unit.GetID())
            SelectUnit(row, true);
    });
}

CString CExpeditionaryForceDialog::DescribeUnit()
{
    for (const CCategoryText& entry : kUnitTexts) {
        std::vector<CRef>& selected = m_selection[entry.category];
        CUnit* unit = selected.empty() ? nullptr : selected.front().ResolveUnit();
        if (selected.empty())
            continue;
        // A chosen unit that no longer resolves gives an empty text, and later categories are not
        // tried.
        if (unit == nullptr)
            return CString();
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), entry.key,
                                {{"UNIT", unit->GetName()},
                                 {"NUM", CString::FromInt(1 + CountDescendants(*unit))},
                                 {"PROV", NameOrEmpty(unit->GetLocationProvince())}});
    }
    return CString();
}

CString CExpeditionaryForceDialog::DescribeMode() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CSendExpeditionaryForceAction& expedition = GetExpedition();
    if (expedition.GetValue())
        return GetLocalisedText(here, "SENDEXPEDNEWDESC", "RECIPIENT",
                                GetLocalisedText(here, expedition.GetRecipient().GetName()));
    const bool handBack = expedition.GetClaimType() == CSendExpeditionaryForceAction::SEND;
    // Handing back and reclaiming have separate durations in the defines. The value is cut to
    // whole days and added as hours below, so 7 days become 168 hours from the current date.
    const int days =
        GetDefines()->GetDiplomacy(handBack ? kDiplomacyExpeditionReturnTime : kDiplomacyExpeditionReclaimTime).GetTruncated();
    CKovDate back = GetCurrentGameState().GetDate();
    back.AddHours(days * kHoursPerDay);
    const CCountryTag& named =
        expedition.GetType() == CDiplomaticAction::PROPOSE ? expedition.GetActor() : expedition.GetRecipient();
    return GetLocalisedText(here, "RETRIEVEEXPEDNEWDESC",
                            {{"RECIPIENT", GetLocalisedText(here, named.GetName())},
                             {"DATE", back.ToDisplayTextShort(false)}});
}

void CExpeditionaryForceDialog::RefreshDescription()
{
    if (CKovDialogGui* window = GetWindow())
        SetWindowText(*window, "Description", DescribeMode() + DescribeUnit());
}

void CExpeditionaryForceDialog::OnAgree()
{
    // The dialog is marked finished only if posting succeeds; otherwise it stays open with its
    // selection.
    if (PostAction())
        MarkFinished();
}
