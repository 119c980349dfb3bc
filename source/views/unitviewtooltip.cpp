// The tooltips of a unit box, by the exact name of the widget.
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/guiobject.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/unittooltiptexts.h"
#include "source/views/unitview.h"

namespace
{

// Below this strength (0.1) a unit cannot act.
constexpr int kLeastStrength = 100;
// The same limit as kLeastStrength, which holds it in thousandths (100 / 1000 = 0.1); the two must
// change together, or the tooltip names another limit than the one tested.
constexpr float kNeededStrength = 0.1f;
constexpr float kNeededOrganisation = 1.0f;

CString Text(int line, const char* key)
{
    // __FILE__ names this file whoever calls, so the caller passes its own __LINE__ and the
    // location points at the call and not at this helper.
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

CString Text(int line, const char* key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key, variables);
}

CTextLine TwoTexts(const CString& first, const CString& second)
{
    CTextLine line;
    line.text = first;
    line.second = second;
    return line;
}

// Both keys get the one line number, that of the caller.
CTextLine Keyed(int line, const char* first, const char* second)
{
    return TwoTexts(Text(line, first), Text(line, second));
}

// Less than half of the maximum is bad, from half up to just under full is neutral, and full
// strength takes kColourEnd, so it gets no colour of its own. With a raw maximum of 30000, 14999
// is bad, 15000 neutral and 30000 plain. A maximum of zero with no strength counts as full.
const char* BrigadeColour(const CSubUnit& subUnit)
{
    const std::int64_t maximum = subUnit.GetMaxStrength(false).GetRaw();
    const std::int64_t strength = subUnit.GetStrength().GetRaw();
    // The product is formed in 64 bits before the division, so a raw maximum above 2147483 does
    // not overflow.
    if (strength < maximum * 1000 / 2000)
        return kColourBad;
    return strength < maximum ? kColourNeutral : kColourEnd;
}

// A heading with the unit's whole maximum comes first, then one line for each brigade in list
// order, its strength coloured and its maximum after the slash.
CString ArmyStrengthText(const CUnit& unit)
{
    CString text = Text(__LINE__, "UW_TOTAL_STR_IRO", {{"VALUE", FormatStrengthText(unit.GetMaxStrength())}});
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& subUnit = *node->value;
        text += GetSubUnitLabel(subUnit) + " - " + BrigadeColour(subUnit) + subUnit.GetStrengthText() + kColourEnd +
                "/" + FormatStrengthText(subUnit.GetMaxStrength(false)) + "\n";
    }
    return text;
}

// Unlike the army's text this lists only the ships below or otherwise off their maximum, and the
// heading depends on whether one was found.
CString HurtShipsText(const CUnit& unit)
{
    CString hurt;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& subUnit = *node->value;
        if (subUnit.GetMaxStrength(false) != subUnit.GetStrength())
            hurt += GetSubUnitLabel(subUnit) + " " + kColourBad + subUnit.GetStrengthText() + "\n";
    }
    // A listed ship adds at least a space and a line break, so a length below 2 means that none
    // was added.
    if (hurt.GetLength() < 2)
        return Text(__LINE__, "UW_ALL_FIT");
    return Text(__LINE__, "UW_FOLLOWING_HURT") + hurt;
}

} // namespace

// Follows the same classification as the activity icon, so picture and text agree. Only the first
// text of the line is filled.
CTextLine CUnitView::GetActivityTooltip(const CUnit& unit) const
{
    CTextLine line;
    switch (ClassifyUnitActivity(unit)) {
    case kActivityAttacking:
        line.text = Text(__LINE__, "UV_ATTACKING");
        break;
    case kActivityDefending:
        line.text = Text(__LINE__, "UV_UNDER_ATTACK");
        break;
    case kActivityRetreating:
        line.text = Text(__LINE__, "UV_RETREAT");
        break;
    case kActivityDelayed:
        line.text = GetAttackDelayText(unit);
        break;
    case kActivityMoving:
        line.text = GetArrivalText(unit);
        break;
    // Fighting that is neither attack nor defence by the classification has no text, and the line
    // stays empty.
    case kActivityEngaged:
        break;
    case kActivityIdle:
        // Strength is tested first, so a unit short of both strength and organisation is told of
        // its strength. A raw 99 gives the first text, 100 the second.
        if (unit.GetMinStrength().GetRaw() < kLeastStrength)
            line.text = Text(__LINE__, "UV_NO_STRENGHT",
                             {{"STR", CString::FromFixedPointDecimals(unit.GetMinStrength(), 1)},
                              {"NEED", CString::FromFloatDecimals(kNeededStrength, 1)}});
        else
            line.text = Text(__LINE__, "UV_NO_MORALE",
                             {{"ORG", CString::FromFixedPointDecimals(unit.GetMinOrganisation(), 1)},
                              {"NEED", CString::FromFloatDecimals(kNeededOrganisation, 1)}});
        break;
    }
    return line;
}

// The unit is resolved anew on each call, since it may have gone while its box is still shown. The
// first matching name returns.
CTextLine CUnitView::GetTooltip(const CGuiObject* widget) const
{
    const CUnit* unit = ResolveUnit();
    if (unit == nullptr || widget == nullptr)
        return {};
    const CString name = widget->GetName();
    if (name == "unit_activity")
        return GetActivityTooltip(*unit);
    if (name == "remove_unit_from_selection_button")
        return Keyed(__LINE__, "DESELECT_UNIT", "DESELECT_UNIT_DRO");
    if (name == "only_unit_from_selection_button")
        return Keyed(__LINE__, "OSELECT_UNIT", "OSELECT_UNIT_DRO");
    if (name == "leader_button")
        return Keyed(__LINE__, "UW_LEADER_BUTTON_IRO", "UW_LEADER_BUTTON_DRO");
    if (name == "leader_types")
        return Keyed(__LINE__, "xxx", "xxx");
    if (name == "unitname")
        return Keyed(__LINE__, "UW_UNITNAMES_IRO", "UW_UNITNAMES_DRO");
    if (name == "exp_force")
        return TwoTexts(Text(__LINE__, "UW_XP_FORCE_IRO", {{"COUNTRY", unit->GetExpeditionaryOwner().GetName()}}),
                        Text(__LINE__, "UW_XP_FORCE_DRO"));
    if (name == "counter_type")
        return TwoTexts(GetCounterTypeText(*unit), CString());
    if (name == "counter_size")
        return GetCounterSizeTooltip(*unit);
    // An army shows each brigade; other units show only what is not at full strength.
    if (name == "unitstrength")
        return TwoTexts(unit->IsArmy() ? ArmyStrengthText(*unit) : HurtShipsText(*unit), CString());
    if (name == "unitleader" || name == "leader_photo")
        return TwoTexts(unit->GetLeader()->GetTooltip(), CString());
    if (name == "org_bar")
        return TwoTexts(GetOrganisationBarText(*unit), CString());
    if (name == "str_bar")
        return TwoTexts(GetStrengthBarText(*unit), CString());
    // A widget of another name has no tooltip here.
    return {};
}
