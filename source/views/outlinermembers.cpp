/*
 * Builds the outliner's rows for category titles, armies, fleets and air units, keeps their texts
 * current and passes clicks on to the view's owner. A unit row looks its unit up again through
 * Resolve whenever it needs it, and copes with null once the unit is gone. Construction makes the
 * click glues first, then the top window they listen to, then the first texts. After that, Refresh
 * compares the unit with cached values such as name, group and strength before it rewrites a text.
 * Expanding only flips a flag on the unit or base, which GatherOutlinerObjects reads to decide
 * what is listed.
 */
#include "source/views/outlinermembers.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/listboxtype.h"
#include "morvanelib/gui/textquad.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/leader.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/ingameviewowner.h"
#include "source/views/outliner.h"

namespace
{

constexpr int kShortNameLength = 21;
constexpr int kCollapsedFrame = 1;
constexpr int kExpandedFrame = 2;
// Raw units in one whole. Dividing one raw value by another cancels this scale, so the dividend is
// multiplied by it first to get a raw quotient.
constexpr std::int64_t kFixedOne = 1000;

CString ProvinceName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : CString();
}

// Ids of a path name provinces of the table.
const CProvince* GetProvinceOfId(int id)
{
    return GetCurrentGameState().GetProvince(id);
}

// The last province of the unit's path.
CString DestinationName(const CUnit& unit)
{
    // A path holds province ids and its tail is the destination; an empty path gives an empty
    // name.
    const auto* last = unit.GetPath().GetTail();
    return last != nullptr ? ProvinceName(GetProvinceOfId(last->value)) : CString();
}

CString CommanderText(const CUnit& unit)
{
    const CSourceLocation here(__FILE__, __LINE__);
    if (!unit.HasLeader())
        return GetLocalisedText(here, "OL_NOCOMMANDER");
    return GetLocalisedText(here, "OL_COMMANDER", "COMMANDER", unit.GetLeader()->GetName());
}

// The unit's tooltip of its kind: commander and province, and while it
// moves a second line with its destination.
CString UnitTooltip(const CUnit& unit, const char* key, const char* moveKey)
{
    const CSourceLocation here(__FILE__, __LINE__);
    // The commander's text is localised by itself first and then put into the sentence as one
    // piece.
    CString text = GetLocalisedText(here, key,
                                    {{"COMMANDER", CommanderText(unit)},
                                     {"PROV", ProvinceName(unit.GetLocationProvince())}});
    if (unit.IsMoving())
        text += CString("\n") + GetLocalisedText(here, moveKey, "DEST", DestinationName(unit));
    return text;
}

CFixedPoint Raw(std::int64_t raw)
{
    CFixedPoint value;
    // The value is narrowed to int here, so callers must pass a raw that fits; 100% is only
    // 100000.
    value.SetRaw(static_cast<int>(raw));
    return value;
}

CString Percentage(std::int64_t raw)
{
    // Expects the percentage itself in raw form, not the ratio: 87500 stands for 87.5.
    return CString::FromFixedPointDecimals(Raw(raw), 1) + "%";
}

} // namespace

CString ShortOutlinerName(const CUnit& unit)
{
    return unit.GetShortName(kShortNameLength);
}

CString OutlinerGroupSuffix(int group)
{
    // Any negative group counts as none, while 0 is a real group and gets its suffix.
    if (group <= -1)
        return CString();
    return CString("(") + kColourNeutral + CString::FromInt(group) + kColourEnd + ") ";
}

COutLinerMember::COutLinerMember(TInGameViewOwner& owner, const char* windowType)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString(windowType)), m_owner(&owner)
{
}

void COutLinerMember::SetRowText(const char* textBox, const CString& text) const
{
    if (CInstantTextBox* box = GetWindow() ? GetWindow()->GetInstantTextBox(textBox) : nullptr)
        box->SetText(text);
}

CTitleMember::CTitleMember(TInGameViewOwner& owner, int category)
    : COutLinerMember(owner, "outliner_header_entry"), m_category(category)
{
    // The category number itself is stored as the pointer's value, so this key may be compared but
    // must not be dereferenced.
    SetKey(reinterpret_cast<const void*>(static_cast<std::intptr_t>(category)));
    SetRowText("entry_text", GetOutlinerCategoryName(category));
}

int CTitleMember::GetCategory() const
{
    // All titles share this category; the one a title heads comes from GetTitleOf.
    return COutLiner::kTitleCategory;
}

bool CTitleMember::OwnsWidget(const CGuiObject* widget) const
{
    CFixedWindow* window = GetWindow();
    return widget != nullptr && window != nullptr &&
           (widget == window->FindChild("entry_text") || widget == window->FindChild("outliner_standard"));
}

COutLinerUnitMember::COutLinerUnitMember(TInGameViewOwner& owner, CUnit* unit)
    : COutLinerMember(owner, "outliner_unit_entry_bg"), m_unit(unit, unit ? unit->GetName() : CString())
{
    SetKey(unit);
}

CUnit* COutLinerUnitMember::Resolve()
{
    // A default id marks a row made without a unit, so no lookup is tried. The key is rewritten on
    // each call and turns null when the unit is gone, so code that compares keys depends on when
    // Resolve last ran.
    CUnit* unit = m_unit.GetID() == CID() ? nullptr : m_unit.ResolveUnit();
    SetKey(unit);
    return unit;
}

// Called from the derived constructors, since the glues are their members and don't exist yet
// while this base is constructed. If the row or the top window can't be had, m_topWindow stays
// null and the helpers that write to it do nothing.
void COutLinerUnitMember::BuildTopWindow(int depth, CButtonObserver& select, CButtonObserver& expand)
{
    CFixedWindow* row = GetWindow();
    CKovGui* gui = GetOwner().GetViewGui();
    if (row == nullptr || gui == nullptr)
        return;
    m_depth = depth;
    m_topWindow = gui->CreateChildWindow("outliner_top_unit_entry", row->GetGraphicalObject());
    if (m_topWindow == nullptr)
        return;
    row->AddChild(CString("items"), m_topWindow);
    const auto* offset = dynamic_cast<const CListBoxType*>(gui->FindType(CString("outliner_browser_offset")));
    // The list box type's x position is the width of one level: with 10 pixels, a row at depth 2
    // moves by 20.
    if (offset != nullptr && depth > 0)
        Indent(depth * offset->GetPosition().x);
    // The background belongs to the row's own window and the expand button to the top window
    // inside it, so each is looked up in a different place.
    if (TButton* background = row->GetButton("outliner_standard"))
        background->AddObserver(&select);
    if (TButton* button = m_topWindow->GetButton("expand_button"))
        button->AddObserver(&expand);
}

// The row's right-hand widgets move back by the indentation and the name
// gives up as much width, so that an indented row ends where the list does.
void COutLinerUnitMember::Indent(int pixels) const
{
    // Positions and widths change relative to their present values, so this must run once per top
    // window; a second call would indent the row further.
    const CPoint<int> at = m_topWindow->GetPosition();
    m_topWindow->SetPosition({at.x + pixels, at.y});
    // A deep row can need more room than the name has, so the width stops at zero instead of going
    // negative.
    if (CInstantTextBox* name = m_topWindow->GetInstantTextBox("entry_text"))
        name->SetMaxWidth(std::max(0, name->GetMaxWidth() - pixels));
    if (CInstantTextBox* info = m_topWindow->GetInstantTextBox("info_text"))
        info->GetQuad()->Offset({-pixels, 0});
    if (CIcon* icon = m_topWindow->GetIcon(CString("movment")); icon != nullptr && icon->GetGraphicalObject() != nullptr)
        icon->GetGraphicalObject()->Offset({-pixels, 0});
}

void COutLinerUnitMember::SetTopText(const char* textBox, const CString& text) const
{
    if (CInstantTextBox* box = m_topWindow ? m_topWindow->GetInstantTextBox(textBox) : nullptr)
        box->SetText(text);
}

void COutLinerUnitMember::SetExpandFrame(bool expanded) const
{
    if (TButton* button = m_topWindow ? m_topWindow->GetButton("expand_button") : nullptr)
        button->SetFrameOverride(expanded ? kExpandedFrame : kCollapsedFrame);
}

void COutLinerUnitMember::UpdateExpandButton(bool expandable) const
{
    TButton* button = m_topWindow ? m_topWindow->GetButton("expand_button") : nullptr;
    if (button == nullptr)
        return;
    // The present state is checked first, so that a Refresh which changes nothing doesn't touch
    // the button.
    if (!expandable && !button->IsDisabled())
        button->Disable();
    else if (expandable && button->IsDisabled())
        button->Enable();
}

void COutLinerUnitMember::ShowMovement(bool moving) const
{
    CGuiObject* icon = m_topWindow ? m_topWindow->FindChild("movment") : nullptr;
    if (icon == nullptr)
        return;
    moving ? icon->Show() : icon->Hide();
}

bool COutLinerUnitMember::OwnsTopWidget(const CGuiObject* widget, const char* name) const
{
    // Null is ruled out before the comparison because FindChild can return null, which a null
    // widget would otherwise match.
    return widget != nullptr && m_topWindow != nullptr && widget == m_topWindow->FindChild(name);
}

bool COutLinerUnitMember::OwnsRowBackground(const CGuiObject* widget) const
{
    return widget != nullptr && GetWindow() != nullptr && widget == GetWindow()->FindChild("outliner_standard");
}

// Needs a unit that isn't null, as the name and the ancestor count are read from it directly. A
// top army has no ancestors and so depth 0.
CArmyMember::CArmyMember(TInGameViewOwner& owner, CUnit* unit)
    : COutLinerUnitMember(owner, unit), m_displayName(unit->GetName()),
      m_selectGlue(this, &CArmyMember::OnSelect), m_expandGlue(this, &CArmyMember::OnExpand)
{
    BuildTopWindow(CountUnitAncestors(*unit), m_selectGlue, m_expandGlue);
    ShowUnitAnew();
}

void CArmyMember::ShowUnitAnew()
{
    CUnit* unit = Resolve();
    if (unit == nullptr)
        return;
    UpdateEntryText();
    // Caching the strength along with the first text makes Refresh leave that text, and its colour
    // mark, alone until the strength changes.
    m_strength = unit->GetStrength().Get();
    WriteFirstInfoText(*unit);
    SetExpandFrame(unit->IsOutlinerExpanded());
    UpdateExpandButton(!unit->GetChildren().IsEmpty());
}

int CArmyMember::GetCategory() const
{
    return COutLiner::kArmyCategory;
}

void CArmyMember::UpdateEntryText()
{
    CUnit* unit = Resolve();
    if (unit == nullptr)
        return;
    const CString prefix = unit->GetControllingAIUnit() != nullptr ? CString(kColourGood) : CString();
    m_displayName = prefix + unit->GetName();
    // The group is stored before the suffix is built from it, and Refresh later compares against
    // the stored value to notice a regrouping.
    SetGroupIndex(GetOwner().GetUnitGroupIndex(*unit));
    SetTopText("entry_text", prefix + ShortOutlinerName(*unit) + OutlinerGroupSuffix(GetGroupIndex()));
}

// Only the first text marks a unit below its shatter threshold.
void CArmyMember::WriteFirstInfoText(const CUnit& unit) const
{
    const std::int64_t strength = unit.GetStrength().GetRaw();
    const std::int64_t maximum = unit.GetMaxStrength().GetRaw();
    const std::int64_t highest = unit.GetHighestStrength().GetRaw();
    // Strength 600 of a maximum 800 gives 600 * 1000 / 800 = 750, and times 100 that is 75000,
    // shown as 75.0%. A maximum of zero counts as full strength and avoids the division.
    const std::int64_t ratio = maximum == 0 ? kFixedOne : strength * kFixedOne / maximum;
    // The warning colour measures against the highest strength, not the maximum used for the text.
    // Strength 600 with a highest of 1000 gives 600, which is marked if the threshold's raw value
    // is 650.
    const std::int64_t share = highest == 0 ? strength : strength * kFixedOne / highest;
    const CString prefix = share < unit.GetShatterThreshold().GetRaw() ? CString(kColourBad) : CString();
    SetTopText("info_text", prefix + Percentage(ratio * 100));
}

void CArmyMember::Refresh()
{
    CUnit* unit = Resolve();
    if (unit == nullptr)
        return;
    if (unit->GetName() != m_displayName || GetOwner().GetUnitGroupIndex(*unit) != GetGroupIndex())
        UpdateEntryText();
    const float strength = unit->GetStrength().Get();
    // Exact comparison of floats works here because both come from the same conversion, so an
    // unchanged strength compares equal.
    if (strength != m_strength) {
        m_strength = strength;
        const std::int64_t raw = unit->GetStrength().GetRaw();
        const std::int64_t maximum = unit->GetMaxStrength().GetRaw();
        // Multiplying by 100 before dividing keeps digits that the first text drops: 200 of 300
        // gives 66666 here but 66600 there.
        SetTopText("info_text", Percentage(maximum == 0 ? raw * 100 : raw * 100 * kFixedOne / maximum));
    }
    // A row scrolled out of view keeps its icon hidden.
    ShowMovement(unit->IsMoving() && IsShown());
    UpdateExpandButton(!unit->GetChildren().IsEmpty());
}

void CArmyMember::Show()
{
    // The base call comes first so that the unit's own state has the last word on the movement
    // icon.
    COutLinerMember::Show();
    if (CUnit* unit = Resolve())
        ShowMovement(unit->IsMoving());
}

CTextLine CArmyMember::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    // Resolve updates the key and so isn't const, hence the cast in this const method.
    CUnit* unit = const_cast<CArmyMember*>(this)->Resolve();
    if (unit == nullptr || widget == nullptr)
        return line;
    const CString name = widget->GetName();
    if (name == "movment") {
        // The icon's tooltip names the next province on the path, its head, while the row's
        // general tooltip names the destination, its tail.
        const auto* next = unit->GetPath().GetHead();
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "OL_UNIT_MOVING", "TARGET",
                                     next != nullptr ? ProvinceName(GetProvinceOfId(next->value)) : CString());
    } else if (name == "info_text") {
        line.text = unit->GetStrengthTooltip();
    } else {
        line.text = UnitTooltip(*unit, "OL_ARMY", "OL_ARMY_MOVE");
    }
    return line;
}

bool CArmyMember::OwnsWidget(const CGuiObject* widget) const
{
    return OwnsTopWidget(widget, "entry_text") || OwnsRowBackground(widget) || OwnsTopWidget(widget, "info_text") ||
           OwnsTopWidget(widget, "movment");
}

void CArmyMember::OnSelect()
{
    CUnit* unit = Resolve();
    if (unit == nullptr || !unit->CanBeSelected())
        return;
    TInGameViewOwner& owner = GetOwner();
    // The selection is emptied before the unit is added, so a click leaves this unit as the only
    // one selected, even if it was selected before.
    if (unit->IsSelected())
        owner.Deselect(unit);
    owner.CloseCountryViewAndMenu();
    owner.ClearSelection();
    owner.AddToSelection(unit);
    owner.CentreOnProvinceId(unit->GetLocation());
}

void CArmyMember::OnExpand()
{
    // The button's frame isn't changed here; ShowUnitAnew sets it from the flag.
    if (CUnit* unit = Resolve())
        unit->ToggleOutlinerExpanded();
}

CNavyMember::CNavyMember(TInGameViewOwner& owner, CUnit* unit, CProvince* province)
    : CNavyMember(owner, unit, province, false)
{
}

CNavyMember::CNavyMember(TInGameViewOwner& owner, CUnit* unit, CProvince* province, bool air)
    : COutLinerUnitMember(owner, unit), m_air(air), m_province(province),
      m_selectGlue(this, &CNavyMember::OnSelect), m_expandGlue(this, &CNavyMember::OnExpand)
{
    if (unit != nullptr) {
        // A unit's own location replaces the province passed in, which therefore matters only for
        // base rows.
        m_province = unit->GetLocationProvince();
        m_displayName = unit->GetName();
    } else {
        m_displayName = ProvinceName(province);
    }
    // Base rows stand at depth 0, so a unit needs one level more than its ancestors: a top fleet
    // gets 1, its child 2.
    BuildTopWindow(unit != nullptr ? CountUnitAncestors(*unit) + 1 : 0, m_selectGlue, m_expandGlue);
    UpdateEntryText();
    const CUnitBaseProvince* base = GetUnitBase();
    const bool baseHoldsUnits = base != nullptr && !base->GetUnits().IsEmpty();
    // An empty base shows the collapsed frame even if its flag says expanded.
    const bool expanded = unit != nullptr ? unit->IsOutlinerExpanded()
                                          : baseHoldsUnits && base->IsOutlinerExpanded();
    SetExpandFrame(expanded);
    UpdateExpandButton(HasUnitsToExpand());
}

CAirMember::CAirMember(TInGameViewOwner& owner, CUnit* unit, CProvince* province)
    : CNavyMember(owner, unit, province, true)
{
}

int CNavyMember::GetCategory() const
{
    return m_air ? COutLiner::kAirCategory : COutLiner::kNavyCategory;
}

CUnitBaseProvince* CNavyMember::GetUnitBase() const
{
    if (m_province == nullptr)
        return nullptr;
    return m_air ? m_province->GetAirBase() : m_province->GetNavalBase();
}

CUnit* CNavyMember::ResolveUnitRow()
{
    // Null for a base row and for a lost unit alike, which sends both down the callers' base
    // branch.
    return IsBaseRow() ? nullptr : Resolve();
}

bool CNavyMember::HasUnitsToExpand() const
{
    // A row made for a unit stays a unit row here: once the unit is gone it has nothing to expand,
    // whatever its province's base holds.
    if (!IsBaseRow()) {
        const CUnit* unit = const_cast<CNavyMember*>(this)->Resolve();
        return unit != nullptr && !unit->GetChildren().IsEmpty();
    }
    const CUnitBaseProvince* base = GetUnitBase();
    return base != nullptr && !base->GetUnits().IsEmpty();
}

void CNavyMember::UpdateEntryText()
{
    CUnit* unit = ResolveUnitRow();
    if (unit == nullptr) {
        SetGroupIndex(-1);
        SetTopText("entry_text", ProvinceName(m_province));
        return;
    }
    SetGroupIndex(GetOwner().GetUnitGroupIndex(*unit));
    SetTopText("entry_text", ShortOutlinerName(*unit) + OutlinerGroupSuffix(GetGroupIndex()));
}

void CNavyMember::Refresh()
{
    // Done before the early return, because base rows need their button kept up to date too.
    UpdateExpandButton(HasUnitsToExpand());
    CUnit* unit = ResolveUnitRow();
    if (unit == nullptr)
        return;
    if (unit->GetName() != m_displayName || GetOwner().GetUnitGroupIndex(*unit) != GetGroupIndex()) {
        UpdateEntryText();
        // UpdateEntryText stores the group but not the name, so the name is cached here; otherwise
        // the text would be rewritten on each Refresh.
        m_displayName = unit->GetName();
    }
    // The cached count starts at -1, so the first Refresh writes the text even for a unit with no
    // sub-units.
    if (unit->GetSubUnitCount() != m_subUnitCount) {
        m_subUnitCount = unit->GetSubUnitCount();
        SetTopText("info_text", CString::FromInt(m_subUnitCount));
    }
}

void CNavyMember::Show()
{
    COutLinerMember::Show();
    const CUnit* unit = ResolveUnitRow();
    ShowMovement(unit != nullptr && unit->IsMoving());
}

CTextLine CNavyMember::GetTooltip(const CGuiObject*) const
{
    CTextLine line;
    const CUnit* unit = const_cast<CNavyMember*>(this)->ResolveUnitRow();
    if (unit != nullptr) {
        line.text = m_air ? UnitTooltip(*unit, "OL_AIR", "OL_AIR_MOVE") : UnitTooltip(*unit, "OL_NAVY", "OL_NAVY_MOVE");
        return line;
    }
    const CUnitBaseProvince* base = GetUnitBase();
    // The number covers all units at the base, whoever owns them, while ListBases lists only the
    // country's own; without a base it is 0.
    line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_air ? "OL_AIR_BASE" : "OL_NAVAL_BASE",
                                 {{"PROV", ProvinceName(m_province)},
                                  {"NUM", CString::FromInt(base ? base->GetUnits().GetSize() : 0)}});
    return line;
}

bool CNavyMember::OwnsWidget(const CGuiObject* widget) const
{
    // Unlike an army row, this one doesn't claim the movement icon.
    return OwnsTopWidget(widget, "entry_text") || OwnsRowBackground(widget) || OwnsTopWidget(widget, "info_text");
}

void CNavyMember::OnSelect()
{
    TInGameViewOwner& owner = GetOwner();
    CUnit* unit = ResolveUnitRow();
    if (unit != nullptr && unit->CanBeSelected()) {
        if (unit->IsSelected())
            owner.Deselect(unit);
        owner.ClearSelection();
        owner.CloseCountryViewAndMenu();
        owner.AddToSelection(unit);
        owner.CentreOnProvinceId(unit->GetLocation());
        return;
    }
    // Reached by base rows, by rows whose unit is gone and by units that can't be selected; the
    // province is selected in their place. The selection is cleared even if there is no province.
    owner.ClearSelection();
    owner.CloseCountryViewAndMenu();
    if (m_province != nullptr) {
        owner.AddToSelection(m_province);
        owner.CenterOnProvince(m_province);
    }
}

void CNavyMember::OnExpand()
{
    if (CUnit* unit = ResolveUnitRow()) {
        unit->ToggleOutlinerExpanded();
        return;
    }
    // A row whose unit is gone flips the flag of its province's base.
    if (CUnitBaseProvince* base = GetUnitBase())
        base->ToggleOutlinerExpanded();
}
