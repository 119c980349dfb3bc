/*
 * Builds the localised texts and colour marks that explain a distribution slider: its need,
 * whether a share meets it, and what the share yields. Methods that judge a share take it as a
 * parameter and change neither the setting nor the country, so a share can be tried out before it
 * is set. The amounts rest on the country's total IC or, for officers, diplomacy, espionage and
 * research, on its total leadership. Float and fixed-point steps are mixed, so where a value is
 * converted can decide its last digit.
 */
#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/distributeproduction.h"
#include "source/economy/distributiondefines.h"
#include "source/economy/distributionsetting.h"
#include "source/modifiers/modifiertype.h"

namespace
{

// A mark stands before the text it colours. Coloured values below close with kWhite, so that the
// words after them do not take on their colour.
const CString kWhite("\xA7W");
const CString kRed("\xA7R");
const CString kGreen("\xA7G");

CString Text(const CString& key)
{
    // The location passed on is that of this helper, so lookups made through it are not told apart
    // by their callers' lines.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString Text(const CString& key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, variables);
}

CString Decimals(CFixedPoint value, int decimals = 2)
{
    return CString::FromFixedPointDecimals(value, decimals);
}

CString NeedColor(bool met)
{
    return met ? kWhite : kRed;
}

CTextLine Line(const CString& text)
{
    CTextLine line;
    line.text = text;
    return line;
}

// The allocation against the need in percent; against no need, the
// allocation itself times 100.
CString Coverage(CFixedPoint allocation, CFixedPoint need)
{
    // Raw 1 is a thousandth, the smallest positive value, so the test means "need above zero" and
    // keeps the division from a zero need. An allocation of 15 against a need of 20 gives 75.00;
    // against a need of 0 it gives 1500.00.
    CFixedPoint minimum;
    minimum.SetRaw(1);
    const CFixedPoint covered = need >= minimum ? allocation / need : allocation;
    return Decimals(covered * CFixedPoint(100));
}

// What contributes to one modifier type of the national modifier.
CString Effects(const CCountry& country, int type)
{
    return country.GetGlobalModifier().GetValueBreakdown(type, CFixedPoint(1));
}

float TotalIC(const CDistributionSetting& slider)
{
    return static_cast<float>(slider.GetCountry()->GetTotalIC());
}

// The IC (leadership) the share gives, as a value of the model.
CFixedPoint ICOf(const CDistributionSetting& slider, float share)
{
    // The product is formed in float and converted once, so the share itself is not cut to
    // thousandths first.
    return CFixedPoint(TotalIC(slider) * share);
}

CFixedPoint LeadershipOf(const CDistributionSetting& slider, float share)
{
    return CFixedPoint(slider.GetCountry()->GetTotalLeadership().Get() * share);
}

CString AsPercent(float share)
{
    // The share becomes fixed point before it is scaled, which leaves whole tenths of a percent:
    // 0.1234 turns into 0.123 and reads 12.30.
    return Decimals(CFixedPoint(share) * CFixedPoint(100));
}

} // namespace

CString CDistributionSetting::GetName() const
{
    return Text(GetNameKey());
}

CString CDistributionSetting::GetNeedText() const
{
    return Text("SLIDER_NEED") + Decimals(GetNeeded());
}

CString CDistributeConsumerGoods::GetNeedColor(float share) const
{
    return NeedColor(TotalIC(*this) * share >= GetNeeded().Get());
}

CTextLine CDistributeConsumerGoods::GetDetailText(float share) const
{
    const CCountry& country = *GetCountry();
    CString text = "\n" + Text("DCG_TOTAL_NEED", {{"PERC", Decimals(GetNeedShare() * CFixedPoint(100))}}) + "\n";
    text += Text("DCG_TROOPS_GOODS", {{"IC", Decimals(country.GetTroopConsumerGoodsDemand() * CFixedPoint(100))},
                                      {"TROOPS", CString::FromInt(country.GetActiveBrigades())}}) +
            "\n";
    text += Effects(country, country.IsAtWar() ? kModifierWarConsumerGoodsDemand : kModifierPeaceConsumerGoodsDemand);
    // Scaled in float before the conversion, so 0.1234 arrives as about 12.34 percent and not as
    // 12.30.
    const CFixedPoint dissent = GetDissentChange(CFixedPoint(share * 100));
    if (dissent != CFixedPoint()) {
        // More dissent is bad, so a rise is red with a plus; a fall is green and brings its own
        // minus from the number. No change leaves the line out.
        const CString sign = dissent > CFixedPoint() ? kRed + "+" : kGreen;
        text += "\n" + Text("DCG_DISSENT", {{"VAL", sign + Decimals(dissent) + kWhite}}) + " ";
    }
    // The percentage is rounded before it is scaled here, unlike the
    // dissent's.
    CFixedPoint least;
    least.SetRaw(1);
    const CFixedPoint money = GetMoney(CFixedPoint(share) * CFixedPoint(100), CFixedPoint(country.GetTotalIC()));
    // Here a gain is the good case and gets green and a plus. Exactly zero falls below the least
    // value and is shown in red without a sign.
    const CString sign = money >= least ? kGreen + "+" : kRed;
    text += Text("DCG_MONEY", {{"VAL", sign + Decimals(money) + kWhite}, {"IC", AsPercent(share)}}) + "\n";
    const CString moneyEffects = Effects(country, kModifierGlobalMoney);
    // A breakdown of two characters or fewer counts as empty, so the heading does not appear with
    // nothing under it.
    if (moneyEffects.GetLength() > 2)
        text += Text("DCG_MONEY_MOD") + "\n" + moneyEffects;
    return Line(text);
}

CString CDistributeProduction::GetNeedColor(float share) const
{
    // Compared in fixed point, while the other IC sliders compare floats, so the two kinds can
    // differ when the allocation is within a thousandth of the need.
    return NeedColor(GetNeeded() <= ICOf(*this, share));
}

CTextLine CDistributeProduction::GetDetailText(float share) const
{
    return Line(Text("DCG_PRODUCTION", {{"VAL", Coverage(ICOf(*this, share), GetNeeded())},
                                        {"USE", Decimals(GetUsedToday())},
                                        {"NEED", Decimals(GetNeeded())}}));
}

CString CDistributeSupply::GetNeedColor(float share) const
{
    return NeedColor(TotalIC(*this) * share >= GetNeeded().Get());
}

CTextLine CDistributeSupply::GetDetailText(float share) const
{
    const CFixedPoint supplies = GetSupplies(CFixedPoint(share * 100), CFixedPoint(GetCountry()->GetTotalIC()));
    // Zero supplies count as bad and are red. No plus is added for a gain, unlike the money line
    // of the consumer goods.
    const CString color = supplies > CFixedPoint() ? kGreen : kRed;
    const CString text =
        Text("DCG_SUPPLIES", {{"VAL", color + Decimals(supplies) + kWhite}, {"IC", AsPercent(share)}});
    return Line(text + Effects(*GetCountry(), kModifierGlobalSupplies));
}

CString CDistributeReinforcement::GetNeedColor(float share) const
{
    return NeedColor(GetNeeded().Get() <= TotalIC(*this) * share);
}

CTextLine CDistributeReinforcement::GetDetailText(float share) const
{
    return Line(Text("DCG_REINFORCE", {{"VAL", Coverage(ICOf(*this, share), GetNeeded())}}));
}

CString CDistributeUpgrade::GetNeedColor(float share) const
{
    return NeedColor(GetNeeded().Get() <= TotalIC(*this) * share);
}

CTextLine CDistributeUpgrade::GetDetailText(float share) const
{
    CString text =
        Text("DCG_UPGRADE", {{"UNITS", Decimals(GetSubUnitsToUpgrade(), 0)}, {"IC", Decimals(GetNeeded())}});
    // This is the same float test as in GetNeedColor; keep the two alike, or the colour and the
    // sentence could contradict each other.
    if (GetNeeded().Get() <= TotalIC(*this) * share)
        text += Text("DCG_UPGRADE_OK");
    else
        text += Text("DCG_UPGRADE_BAD", {{"VAL", Coverage(ICOf(*this, share), GetNeeded())}});
    return Line(text);
}

CTextLine CDistributeNCO::GetDetailText(float share) const
{
    CString text = Text("DCG_OFFICERS", {{"VAL", Decimals(GetOfficers(LeadershipOf(*this, share)))}});
    const CString effects = Effects(*GetCountry(), kModifierOfficerRecruitment);
    // The same limit as for the money effects: below three characters there is nothing worth a
    // line of its own.
    if (effects.GetLength() >= 3)
        text += "\n" + effects;
    return Line(text);
}

CString CDistributeDiplomacy::GetNeedColor(float share) const
{
    // The colour is judged on a pure float product, while GetDetailText shows a fixed-point one,
    // so near the upkeep the shown figures may look equal though the need is not met.
    const float influence =
        GetCountry()->GetTotalLeadership().Get() * share * EconomyDefine(kEconomyLeadershipToDiplomacy).Get();
    return NeedColor(influence >= GetCountry()->GetInfluenceUpkeep().Get());
}

CTextLine CDistributeDiplomacy::GetDetailText(float share) const
{
    const CFixedPoint influence = LeadershipOf(*this, share) * EconomyDefine(kEconomyLeadershipToDiplomacy);
    return Line(Text("DCG_DIPLOMACY",
                     {{"VAL", Decimals(influence)}, {"UPKEEP", Decimals(GetCountry()->GetInfluenceUpkeep())}}));
}

CTextLine CDistributeEspionage::GetDetailText(float share) const
{
    const CFixedPoint points = LeadershipOf(*this, share) * EconomyDefine(kEconomyLeadershipToSpies);
    return Line(Text("DCG_ESPIONAGE", {{"VAL", Decimals(points)}}));
}

// Research points per queued technology; an empty queue counts as fully
// served.
CTextLine CDistributeResearch::GetDetailText(float share) const
{
    const CFixedPoint speed = LeadershipOf(*this, share);
    const int count = GetCountry()->GetResearchQueue().GetSize();
    // The count is tested first because an empty queue would divide by zero. With a speed of 3 and
    // 4 technologies the ratio is 0.75, shown as 75.00% in red; from 1 upwards it is green, and it
    // is not capped at 100%.
    const CFixedPoint ratio = count > 0 ? speed / CFixedPoint(count) : CFixedPoint(1);
    const CString percent = (ratio < CFixedPoint(1) ? kRed : kGreen) + Decimals(ratio * CFixedPoint(100)) + "%" + kWhite;
    return Line(Text("DCG_RESEARCH",
                     {{"SPEED", Decimals(speed)}, {"COUNT", CString::FromInt(count)}, {"PERCENT", percent}}));
}
