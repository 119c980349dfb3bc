/*
 * Fills three boxes of a unit's plan: its automation and objectives, the sub-unit types it wants,
 * and the balance of power. The entries keep a reference to the unit and resolve it again at every
 * Update, so once the unit is gone the last texts simply stay. Their constructors end with an
 * Update, so that they start out filled. Data flows from the unit and its plan to the widgets; the
 * one way back is the check box, where OnAutomate posts a command instead of changing the unit
 * itself.
 */
#include "source/views/unitplanentries.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/ai/unitplan.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/units/plancommands.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/singleunitpanel.h"
#include "source/views/unitpanelowner.h"

namespace
{

// Raw values count thousandths: 2.5 is stored as 2500, and dividing by this gives 2.
constexpr int kRawPerUnit = 1000;
// From this raw value (0.1) on, the bars are shares of the larger power.
constexpr int kLeastScale = 100;
// A counter sprite in a text: this byte, then the sub-unit type's key.
constexpr char kTypeIcon[] = "\xA3";
// Two literals on purpose: written as one, the b would be read as a further hexadecimal digit of
// the escape.
constexpr char kColourBlue[] = "\xA7" "b";

// The line is handed in by the caller, since __LINE__ used in here would give this helper's line
// for every text.
CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

CString Labelled(int line, const char* key, const CString& value)
{
    return Text(line, key) + ": " + value;
}

CTextLine Line(const CString& text, const CString& second = CString())
{
    CTextLine line;
    line.text = text;
    line.second = second;
    return line;
}

bool IsNamed(const CGuiObject* widget, const char* name)
{
    return widget != nullptr && widget->GetName() == name;
}

// The parent's automation decides for the unit.
bool IsAutomatedAbove(const CUnit& unit)
{
    return unit.GetParent() != nullptr && unit.GetParent()->GetControllingAIUnit() != nullptr;
}

CString DesiredList(const CUnitPlan& plan)
{
    const CArray<int>& counts = plan.GetOptForce();
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    CString list;
    // The counts are indexed by a type's place in the database, so arrays of different size cannot
    // be matched up. The list then stays empty and reads as if nothing were wanted.
    if (counts.GetSize() != types.GetCount())
        return list;
    for (int index = 0; index < counts.GetSize(); ++index) {
        if (counts.GetAt(index) <= 0)
            continue;
        if (!list.IsEmpty())
            list += ", ";
        // The colour opened after one type's key runs over the comma and the next count, and is
        // ended before the next icon. Types with a count of zero or less were skipped above and
        // leave no stray comma.
        list += CString::FromInt(counts.GetAt(index)) + " " + kColourEnd + kTypeIcon +
                types.GetByIndex(index)->GetKey() + kColourBlue;
    }
    return list;
}

} // namespace

std::pair<int, int> GetPowerBars(CFixedPoint ours, CFixedPoint theirs)
{
    // Powers of 3.0 and 4.0 have a top of 4000 and give 300000 / 4000 = 75 and 100. The product is
    // taken in 64 bits, because a raw value above some 21 million times 100 no longer fits 32. Two
    // powers of zero take the early return, which also keeps the division away from zero.
    const std::int64_t top = std::max(ours.GetRaw(), theirs.GetRaw());
    if (top < kLeastScale)
        return {ours.GetRaw() / kRawPerUnit, theirs.GetRaw() / kRawPerUnit};
    return {static_cast<int>(std::int64_t{100} * ours.GetRaw() / top),
            static_cast<int>(std::int64_t{100} * theirs.GetRaw() / top)};
}

// Ticking and unticking share one handler, which reads the wanted direction from the unit and not
// from the box.
CObjectivesEntry::CObjectivesEntry(TUnitPanelOwner& owner, CUnit& unit, CSingleUnitPanel& panel)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("sup_objectives")), m_unit(&unit, unit.GetName()),
      m_owner(&owner), m_panel(&panel),
      m_automateGlue(this, nullptr, &CObjectivesEntry::OnAutomate, &CObjectivesEntry::OnAutomate)
{
    if (CCheckBox* box = GetCheckBox())
        box->AddObserver(&m_automateGlue);
    // Building the entry marks the unit's plan on the map; CUnitPanels::Update clears the marks
    // when the selection changes to anything but one unit.
    owner.ShowUnitObjectives(&unit);
    Update();
}

CObjectivesEntry::~CObjectivesEntry()
{
    // The glue is a member and is destroyed before the base class part, so the box must let go of
    // it here.
    if (CCheckBox* box = GetCheckBox())
        box->RemoveObserver(&m_automateGlue);
}

CCheckBox* CObjectivesEntry::GetCheckBox() const
{
    return GetWindow() != nullptr ? GetWindow()->GetCheckBox("automate_checkbox") : nullptr;
}

// Set quietly: only the player's click is a toggle. A disabled box would
// lose its tick, so a box that may not be switched takes no clicks instead.
void CObjectivesEntry::Update()
{
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    if (CCheckBox* box = GetCheckBox()) {
        box->Enable();
        // The tick follows the unit's state at every update, so a click that led to no change does
        // not leave a wrong tick behind.
        unit->IsAIControlled() ? box->SetCheckedQuiet() : box->SetUncheckedQuiet();
        box->SetClickable(unit->GetOwner() == m_owner->GetPlayerTag() && !IsAutomatedAbove(*unit));
    }
    const CString objectives = unit->GetObjectivesSummary();
    SetBoxText(GetWindow(), "objectives",
               objectives.IsEmpty() ? Text(__LINE__, "NO_OBJECTIVES") : Labelled(__LINE__, "OBJECTIVES", objectives));
}

CTextLine CObjectivesEntry::GetTooltip(const CGuiObject* widget) const
{
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr)
        return CTextLine();
    if (IsNamed(widget, "objectives"))
        return Line(unit->GetPlanObjectivesText(), Text(__LINE__, "OBJECTIVES_DESC"));
    if (IsNamed(widget, "automate_checkbox"))
        return Line(Text(__LINE__, unit->GetControllingAIUnit() != nullptr ? "AUTOMATED" : "PLAYER_CONTROLLED"),
                    Text(__LINE__, "AUTOMATED_DESC"));
    return CTextLine();
}

// The AI of the machine that leads the country makes or drops the agent
// when the command runs, so that every machine runs the same commands.
void CObjectivesEntry::OnAutomate()
{
    CUnit* unit = m_unit.ResolveUnit();
    const CCountry* player = m_owner->GetPlayerTag().GetCountry();
    // The conditions are tested again at the click, because the unit's owner or its parent's
    // automation may have changed since the last Update set the box. A country without an AI posts
    // nothing.
    if (unit == nullptr || player == nullptr || !player->HasAI() || !(unit->GetOwner() == m_owner->GetPlayerTag()) ||
        IsAutomatedAbove(*unit))
        return;
    // Read before the command is posted, so that the command and the map marks below agree on the
    // direction whether or not the command has run by then.
    const bool automate = unit->GetControllingAIUnit() == nullptr;
    // The command is handed over and not deleted here.
    m_owner->PostViewCommand(new CActivateUnitPlanCommand(*unit, automate, true));
    m_owner->ShowUnitObjectives(automate ? unit : nullptr);
    m_panel->RequestRebuild();
}

CDesiredAssetsEntry::CDesiredAssetsEntry(TUnitPanelOwner& owner, CUnit& unit)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("sup_desired_assets")), m_unit(&unit, unit.GetName())
{
    Update();
}

void CDesiredAssetsEntry::Update()
{
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    const CString list = DesiredList(unit->GetPlan());
    // An empty list gives two texts joined by a space; only a real list gets the colon of
    // Labelled.
    SetBoxText(GetWindow(), "desired",
               list.IsEmpty() ? Text(__LINE__, "WE_NEED") + " " + Text(__LINE__, "TRADE_NOTHING")
                              : Labelled(__LINE__, "WE_NEED", list));
}

CTextLine CDesiredAssetsEntry::GetTooltip(const CGuiObject* widget) const
{
    return IsNamed(widget, "desired") ? Line(Text(__LINE__, "AGENT_NEED_DESC")) : CTextLine();
}

CPowerRatioEntry::CPowerRatioEntry(TUnitPanelOwner& owner, CUnit& unit)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("sup_power_ratios")), m_unit(&unit, unit.GetName())
{
    Update();
}

void CPowerRatioEntry::Update()
{
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    // Both bars must come from one call, as each is scaled by the larger of the two powers.
    const std::pair<int, int> bars = GetPowerBars(unit->GetPlan().GetOurPower(), unit->GetPlan().GetTheirPower());
    SetIconValue(FindIcon(GetWindow(), "our_power_value"), bars.first);
    SetIconValue(FindIcon(GetWindow(), "enemy_power_value"), bars.second);
}

CTextLine CPowerRatioEntry::GetTooltip(const CGuiObject* widget) const
{
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr)
        return CTextLine();
    // The tooltip tells the power itself, not the bar's share: at 3.0 against 4.0 the bar stands
    // at 75 and the text says 3.0.
    if (IsNamed(widget, "our_power_value"))
        return Line(Labelled(__LINE__, "OUR_POWER", CString::FromFixedPointDecimals(unit->GetPlan().GetOurPower(), 1)));
    if (IsNamed(widget, "enemy_power_value"))
        return Line(
            Labelled(__LINE__, "THEIR_POWER", CString::FromFixedPointDecimals(unit->GetPlan().GetTheirPower(), 1)));
    return CTextLine();
}
