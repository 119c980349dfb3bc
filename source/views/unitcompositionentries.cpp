/*
 * Builds and updates the rows that stand for one sub-unit or one unit in a panel, and answers
 * their clicks and tooltips. Each row finds its widgets in its constructor, ties its buttons to a
 * glue object and holds a CRef, which it resolves again before it uses the unit, so a row whose
 * unit has gone stays as it is and does nothing. Unit rows share the click handling of
 * CUnitLinkEntry; the free functions turn fixed-point values into icon frames and percentages.
 */
#include "source/views/unitcompositionentries.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/romannumeral.h"
#include "source/country/country.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/leader.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/brigadeview.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/sidemenuentries.h"
#include "source/views/unittooltiptexts.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr int kWidthStep = 2;
constexpr int kWidthFrames = 5;
// Frame 1 is kept for experience below 1.0, so the counted frames begin at 2.
constexpr int kFirstExperienceFrame = 2;
constexpr int kExperienceFrames = 11;
constexpr int kExperiencePerFrame = 10;
constexpr int kShownNameLength = 30;
constexpr int kPercent = 100;

CTextLine MainText(const CString& text)
{
    CTextLine line;
    line.text = text;
    return line;
}

bool IsNamed(const CGuiObject* widget, const char* name)
{
    return widget != nullptr && widget->GetName() == name;
}

// The model's number plus 1; 1 without a model of the type.
int GetModelLevel(const CSubUnit& subUnit)
{
    const CCountry* owner = subUnit.GetOwnerTag().IsNull() ? nullptr : subUnit.GetOwnerTag().GetCountry();
    const int type = subUnit.GetDefinition().GetIndex();
    // The type indexes the owner's model lists, so an index outside the database must stop here.
    // The fallback 1 equals the level of model number 0.
    if (owner == nullptr || type < 0 || type >= GetSubUnitDataBase().GetCount())
        return 1;
    const CHistoricalModel* model = owner->GetSubUnitModels(type).FindClosestForWing(subUnit);
    return model != nullptr ? model->GetNumber() + 1 : 1;
}

// A missing counter sprite leaves the layout's counter.
void ShowTypeCounter(const CFixedWindow* window, const CString& typeKey)
{
    CIcon* counter = FindIcon(window, "counter_type");
    const CString sprite = CString("GFX_counter_") + typeKey;
    CGraphics* graphics = counter != nullptr && counter->GetGui() != nullptr ? counter->GetGui()->GetGraphics() : nullptr;
    if (graphics != nullptr && graphics->FindSpriteType(sprite) != nullptr)
        counter->SetSprite(sprite);
}

void ShowCombatWidth(CIcon* strip, const CSubUnit& subUnit)
{
    if (strip == nullptr)
        return;
    if (!subUnit.IsRegiment())
        strip->ForceHide();
    else
        SetIconValue(strip, GetCombatWidthFrame(subUnit.GetDefinition().GetCombatWidth()));
}

CString GetCombatWidthLine(CFixedPoint width)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "UNIT_COMBAT_WIDTH") + ": " + kColourNeutral +
           CString::FromFixedPointDecimals(width, 1) + kColourEnd + "\n";
}

CString GetReserveText(const CSubUnit& subUnit)
{
    const CCountry* owner = subUnit.GetOwnerTag().IsNull() ? nullptr : subUnit.GetOwnerTag().GetCountry();
    const CFixedPoint penalty =
        owner != nullptr ? owner->GetGlobalModifier().GetValue(kModifierReservesPenaltySize) : CFixedPoint();
    // The modifier is a signed fraction: -0.25 becomes 0.25 x 100 and is shown as 25.
    const CFixedPoint shown = penalty.Negate() * CFixedPoint(kPercent);
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "UW_RESERVE_INFO", "VAL",
                            CString::FromFixedPointDecimals(shown, 0));
}

} // namespace

int GetCombatWidthFrame(CFixedPoint width)
{
    // The first bound above the width wins: 5.0 passes 2 and 4, lies below 6 and gives frame 3. A
    // width equal to a bound goes to the next frame, so 4.0 gives 3 as well.
    for (int frame = 1; frame < kWidthFrames; ++frame) {
        if (width < CFixedPoint(frame * kWidthStep))
            return frame;
    }
    return kWidthFrames;
}

int GetExperienceFrame(CFixedPoint experience)
{
    if (experience < CFixedPoint(1))
        return 1;
    // Dividing the raw value keeps the fraction for the rounding: 25.0 becomes 2.5, rounds to 2
    // and gives frame 4, while 35.0 becomes 3.5, rounds to 4 and gives frame 6. From 95.0 on the
    // cap of 11 holds, as 9.5 rounds to 10 and 12 would be past the last frame.
    const CFixedPoint tenth = CFixedPoint::FromRawSaturated(experience.GetRaw() / kExperiencePerFrame);
    return std::min(tenth.GetRounded() + kFirstExperienceFrame, kExperienceFrames);
}

int GetBarPercent(CFixedPoint value, CFixedPoint maximum)
{
    // Taking the larger as the full bar keeps a value above its maximum at 100: 50 of 40 is 50 /
    // 50. Below it, 30 of 40 gives 75. The test for zero avoids a division by zero when both are
    // 0.
    const float top = std::max(maximum.Get(), value.Get());
    return top > 0.0f ? static_cast<int>(kPercent * value.Get() / top) : 0;
}

CSubUnitEntry::CSubUnitEntry(TInGameViewOwner& owner, CSubUnit& subUnit)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("subunit_entry")),
      m_widgets{CWindowText(GetWindow(), "subunit_name"),   CWindowText(GetWindow(), "subunit_level"),
                CWindowText(GetWindow(), "subunit_amount"), CWindowText(GetWindow(), "subunit_type"),
                FindIcon(GetWindow(), "unit_cw_strip"),     FindIcon(GetWindow(), "unit_experience"),
                FindIcon(GetWindow(), "org_bar"),           FindIcon(GetWindow(), "str_bar"),
                FindIcon(GetWindow(), "unitstatus_reserve")},
      m_glue(this, &CSubUnitEntry::Select), m_subUnit(&subUnit, subUnit.GetName()), m_owner(&owner)
{
    // The glue calls Select for a click. It is a member, so the destructor must unbind it before
    // it goes.
    BindButton(GetWindow(), "select", m_glue);
    Update();
    // The counter is set here alone; Update does not touch it, so a sub-unit whose type changed
    // needs a new row.
    ShowTypeCounter(GetWindow(), subUnit.GetDefinition().GetKey());
}

CSubUnitEntry::~CSubUnitEntry()
{
    UnbindButton(GetWindow(), "select", m_glue);
}

CSubUnit* CSubUnitEntry::ResolveSubUnit() const
{
    return m_subUnit.ResolveAs<CSubUnit>();
}

// Runs for a new row and again on each refresh. A sub-unit that has gone leaves the last values on
// show.
void CSubUnitEntry::Update()
{
    const CSubUnit* subUnit = ResolveSubUnit();
    const CFixedWindow* window = GetWindow();
    if (subUnit == nullptr || window == nullptr)
        return;
    m_widgets.name.Set(subUnit->GetName());
    m_widgets.level.Set(ToRomanNumeral(GetModelLevel(*subUnit)));
    m_widgets.amount.Set(subUnit->GetStrengthText());
    m_widgets.type.Set(subUnit->GetDefinition().GetName());
    ShowCombatWidth(m_widgets.widthStrip, *subUnit);
    SetIconValue(m_widgets.experience, GetExperienceFrame(subUnit->GetExperience()));
    SetIconValue(m_widgets.organisation,
                 GetBarPercent(subUnit->GetOrganisation(), subUnit->GetMaxOrganisation(false)));
    SetIconValue(m_widgets.strength, GetBarPercent(subUnit->GetStrength(), subUnit->GetMaxStrength(false)));
    // A hidden row leaves the reserve icon as it is; setting it could show an icon of a row that
    // is not on show.
    if (window->IsVisible())
        SetWidgetVisible(m_widgets.reserve, subUnit->IsReserve());
}

CTextLine CSubUnitEntry::GetTooltip(const CGuiObject* widget) const
{
    const CSubUnit* subUnit = ResolveSubUnit();
    if (subUnit == nullptr || widget == nullptr)
        return {};
    if (IsNamed(widget, "unit_cw_strip"))
        return MainText(GetCombatWidthLine(subUnit->GetDefinition().GetCombatWidth()));
    if (IsNamed(widget, "unitstatus_reserve"))
        return MainText(GetReserveText(*subUnit));
    // Every widget without a text of its own falls back to the sub-unit's status, unlike in
    // CChildUnitEntry, where it gets an empty line.
    return MainText(subUnit->GetStatusTooltip());
}

void CSubUnitEntry::Select()
{
    if (CSubUnit* subUnit = ResolveSubUnit())
        OpenBrigadeView(*m_owner, *subUnit);
}

CUnitLinkEntry::CUnitLinkEntry(TInGameViewOwner& owner, CUnit& unit, const char* windowType)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString(windowType)), m_unit(&unit, unit.GetName()),
      m_owner(&owner), m_glue(this, &CUnitLinkEntry::Select)
{
    // Both buttons share one glue and so do the same; each bind here needs its unbind in the
    // destructor.
    BindButton(GetWindow(), "select", m_glue);
    BindButton(GetWindow(), "unit", m_glue);
}

CUnitLinkEntry::~CUnitLinkEntry()
{
    UnbindButton(GetWindow(), "select", m_glue);
    UnbindButton(GetWindow(), "unit", m_glue);
}

void CUnitLinkEntry::Select()
{
    // Resolved before the selection is cleared, so a click on a row whose unit has gone leaves the
    // selection as it was.
    CUnit* unit = ResolveUnit();
    if (unit == nullptr)
        return;
    // At once, not at the next frame: the selection takes no unit of
    // another kind beside the ones still selected.
    m_owner->ClearSelection();
    m_owner->AddToSelection(unit);
    m_owner->CenterOnProvince(unit->GetLocationProvince());
}

CChildUnitEntry::CChildUnitEntry(TInGameViewOwner& owner, CUnit& unit)
    : CChildUnitEntry(owner, unit, "childunit_entry", false)
{
}

// fullName comes in as an argument because the constructor already calls Update: a virtual call
// made here would not reach an override of a derived class.
CChildUnitEntry::CChildUnitEntry(TInGameViewOwner& owner, CUnit& unit, const char* windowType, bool fullName)
    : CUnitLinkEntry(owner, unit, windowType), m_fullName(fullName), m_name(GetWindow(), "name"),
      m_order(GetWindow(), "order"), m_objective(GetWindow(), "objective"),
      m_organisation(FindIcon(GetWindow(), "org_bar")), m_strength(FindIcon(GetWindow(), "str_bar"))
{
    Update();
    ShowUnitCounter(GetWindow(), unit.GetCounterTypeKey(), unit.GetEchelonSize());
}

CString CChildUnitEntry::GetShownName(const CUnit& unit) const
{
    if (m_fullName)
        return unit.GetName();
    // The limit of 30 is asked for the unit's name alone; the commander's name and its brackets
    // come on top.
    const CString name = unit.GetShortName(kShownNameLength);
    return unit.HasLeader() ? name + "(" + unit.GetLeader()->GetName() + ")" : name;
}

void CChildUnitEntry::Update()
{
    const CUnit* unit = ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    m_name.Set(GetShownName(*unit));
    m_order.Set(unit->GetStatusText());
    m_objective.Set(unit->GetObjectivesSummary());
    SetIconValue(m_organisation, GetBarPercent(unit->GetAverageOrganisation(), unit->GetMaxOrganisation()));
    SetIconValue(m_strength, GetBarPercent(unit->GetStrength(), unit->GetMaxStrength()));
}

CTextLine CChildUnitEntry::GetTooltip(const CGuiObject* widget) const
{
    const CUnit* unit = ResolveUnit();
    if (unit == nullptr || widget == nullptr)
        return {};
    if (IsNamed(widget, "counter_type"))
        return MainText(GetCounterTypeText(*unit));
    if (IsNamed(widget, "counter_size"))
        return GetCounterSizeTooltip(*unit);
    if (IsNamed(widget, "order"))
        return MainText(unit->GetOrder() != nullptr
                            ? unit->GetOrder()->GetDescription()
                            : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_ORDERS"));
    if (IsNamed(widget, "objective"))
        return MainText(unit->GetPlanObjectivesText());
    if (IsNamed(widget, "org_bar"))
        return MainText(GetOrganisationBarText(*unit));
    if (IsNamed(widget, "str_bar"))
        return MainText(GetStrengthBarText(*unit));
    return {};
}

CLoadedUnitEntry::CLoadedUnitEntry(TInGameViewOwner& owner, CUnit& unit)
    : CChildUnitEntry(owner, unit, "loadedunit_entry", true)
{
}

CParentUnitEntry::CParentUnitEntry(TInGameViewOwner& owner, CUnit& unit)
    : CUnitLinkEntry(owner, unit, "sup_parent_unit_entry")
{
    // The base constructor has tied this button to Select; here it gets the unit's name as its
    // caption, once, since the class has no Update of its own.
    if (TButton* button = GetWindow() != nullptr ? GetWindow()->GetButton("unit") : nullptr)
        button->SetText(unit.GetName(), nullptr);
}

CTextLine CParentUnitEntry::GetTooltip(const CGuiObject*) const
{
    if (ResolveUnit() == nullptr)
        return {};
    return MainText(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SELECT_PARENT_UNIT"));
}
