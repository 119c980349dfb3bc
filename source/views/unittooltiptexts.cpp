/*
 * Builds tooltip texts for a unit's counter, bars, movement and attack delay, reading the unit and
 * the current game state without changing either. Both bar texts end in GetBarLine, which gives
 * them one layout, while the arrival and delay texts take their province and date from the smaller
 * helpers here. Nothing is kept between calls, so the functions can be called in any order.
 */
#include "source/views/unittooltiptexts.h"

#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// A counter sprite in a text: this byte, then the sub-unit type's key.
constexpr char kTypeIcon[] = "\xA3";
constexpr int kRawPerUnit = 1000;
constexpr int kPercent = 100;

// The caller passes its own __LINE__, so the source location names the place that asked for the
// text and not this helper.
CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

} // namespace

CString GetSubUnitLabel(const CSubUnit& subUnit)
{
    return kTypeIcon + subUnit.GetDefinition().GetKey() + " " + subUnit.GetName();
}

CString GetCounterTypeText(const CUnit& unit)
{
    CString text;
    // The last line ends with a break too, and a unit without sub-units gives an empty text.
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
        text += GetSubUnitLabel(*node->value) + "\n";
    return text;
}

CTextLine GetCounterSizeTooltip(const CUnit& unit)
{
    CTextLine line;
    if (unit.GetEchelonSize() == 0) {
        line.text = Text(__LINE__, "UNIT_BRIGADE_NAME");
        line.second = Text(__LINE__, "UNIT_BRIGADE_DESC");
    } else {
        line.text = CUnit::GetLevelName(unit.GetLevel());
        line.second = CUnit::GetLevelDescription(unit.GetLevel());
    }
    return line;
}

CString GetBarLine(const char* key, const CString& value)
{
    return Text(__LINE__, key) + kColourNeutral + value + kColourEnd + "\n";
}

CString GetOrganisationBarText(const CUnit& unit)
{
    return GetBarLine("CURR_COMB_ORG", CString::FromFixedPointDecimals(unit.GetAverageOrganisation(), 1));
}

CString GetStrengthBarText(const CUnit& unit)
{
    const CFixedPoint ratio = FractionOf(unit.GetStrength(), unit.GetMaxStrength());
    // Raw values are thousandths, so a ratio of 0.667 goes from raw 667 to 66700 and reads 66.7%.
    // The product is taken in 64 bits and saturated, so a large ratio cannot wrap.
    const CFixedPoint percent = CFixedPoint::FromRawSaturated(std::int64_t{ratio.GetRaw()} * kPercent);
    return GetBarLine("CURR_COMB_STR", CString::FromFixedPointDecimals(percent, 1) + "%");
}

CString GetDateAfterHours(int hours)
{
    // A copy, so adding the hours leaves the game's own date alone.
    CKovDate date = GetCurrentGameState().GetDate();
    date.AddHours(hours);
    return date.ToDisplayText();
}

CString GetFirstPathProvinceName(const CUnit& unit)
{
    // The head is read only when the path has one.
    const CProvince* next =
        unit.GetPath().IsEmpty() ? nullptr : GetCurrentGameState().GetProvince(unit.GetPath().GetHeadData());
    return next != nullptr ? next->GetName() : CString();
}

CString GetArrivalText(const CUnit& unit)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESTIMATE_ARIVAL",
                            {{"DATE", unit.GetEstimatedArrival().ToDisplayText()},
                             {"PROV", GetFirstPathProvinceName(unit)}});
}

CString GetAttackDelayText(const CUnit& unit)
{
    // Integer division drops a part hour: raw 2500 gives 2, and the date is counted from those
    // same 2 hours.
    const int hours = unit.GetAttackDelay().GetRaw() / kRawPerUnit;
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "UW_ATTACK_DELAY",
                            {{"HOURS", CString::FromInt(hours)}, {"DATE", GetDateAfterHours(hours)}});
}
