/*
 * Turns a faction's modifier and the diplomacy defines into notice texts. AddDrawVariables takes
 * the time as finished text, so its caller chooses the period, for instance through GetPeriodText.
 */
#include "source/diplomacy/factiondrawtext.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/economy/faction.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/staticmodifier.h"

CString GetAlignTowardsText(const CFaction& faction)
{
    const CStaticModifier* modifier = GetStaticModifierDataBase().GetModifier(faction.GetAlignTowardsKey());
    return modifier ? CString::FromFixedPointDecimals(modifier->GetValue(kModifierAlignTowards), 2) : CString();
}

CString GetPeriodText(int define, bool unlimitedWhenNegative)
{
    const CFixedPoint days = GetDefines()->GetDiplomacy(define);
    // The comparison is strict, so zero days reads 0, not unlimited. Without the flag a negative
    // period is printed as a number, and fractions are cut: 30.7 gives 30.
    if (unlimitedWhenNegative && days < CFixedPoint())
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "UNLIMITED");
    return CString::FromInt(days.GetTruncated());
}

void AddDrawVariables(CNoticeVariables& variables, const CFaction& faction, const CString& time)
{
    variables.emplace_back("VAL", GetAlignTowardsText(faction));
    variables.emplace_back("TIME", time);
    variables.emplace_back("FACTION", faction.GetName());
}
