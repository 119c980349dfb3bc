/*
 * Builds the country tooltips for resources, party dissent, dissent, surrender and faction drift
 * out of localised texts and formatted numbers. Each method writes into the caller's out object,
 * replacing what it held, and returns it. The resource tooltip is driven by the kResourceLines
 * table, and the drift tooltip joins the results of GetFactionPulls in order of strength. Values
 * are read from the country's ledgers, modifiers and alignment when a tooltip is asked for; no
 * text is kept between calls.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifiertype.h"

namespace
{

CString Localised(const char* key, std::initializer_list<std::pair<const char*, CString>> variables = {})
{
    // The source location handed on is this helper's, not that of the tooltip that asked.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, variables);
}

CString Decimals(CFixedPoint value, int decimals)
{
    return CString::FromFixedPointDecimals(value, decimals);
}

// Which values of a ledger show a line.
enum EShownWhen
{
    kShownAboveZero,
    kShownNotZero,
    kShownBelowZero,
};

// One ledger line of the resource tooltip; outflows show negated.
struct CResourceLine
{
    const char* key;
    EGoodsLedger ledger;
    EShownWhen when;
    // Flips the sign for display alone; the test in when sees the value as the ledger holds it.
    bool negated;
};

// The order here is the order of the lines in the tooltip. RES_CONVERTED stands twice, so each
// conversion ledger gets a line of its own, the first with its sign flipped.
const CResourceLine kResourceLines[] = {
    {"RES_PROD", kLedgerHome, kShownAboveZero, false},
    {"RES_CONVOYED_IN", kLedgerConvoyedIn, kShownAboveZero, false},
    {"RES_TRADED_FOR", kLedgerTradedFor, kShownAboveZero, false},
    {"RES_INC_DEBT", kLedgerIncomingDebt, kShownAboveZero, false},
    {"RES_FROM_PUPPETS", kLedgerPuppetFrom, kShownAboveZero, false},
    {"RES_CONVERTED", kLedgerConvertedFrom, kShownNotZero, true},
    {"RES_CONVERTED", kLedgerConvertedTo, kShownNotZero, false},
    {"RES_TRADED_AWAY", kLedgerTradedAway, kShownAboveZero, true},
    {"RES_REPAID_AWAY", kLedgerRepaidDebt, kShownAboveZero, true},
    {"RES_CONVOYED_OUT", kLedgerConvoyedOut, kShownAboveZero, true},
    {"RES_SENT_TO_MASTER", kLedgerPuppetTo, kShownBelowZero, true},
    {"RES_USED", kLedgerUsage, kShownAboveZero, true},
};

bool IsShown(EShownWhen when, CFixedPoint value)
{
    const CFixedPoint zero;
    return when == kShownAboveZero ? value > zero : when == kShownNotZero ? value != zero : value < zero;
}

// Supplies and fuel that arrive by convoy go straight to the stockpile.
bool IsConvoyedIncome(int goods)
{
    return goods != kGoodsSupplies && goods != kGoodsFuel;
}

CString ResourceLine(const char* key, const CString& colour, CFixedPoint amount)
{
    return Localised(key, {{"VAL", colour + Decimals(amount, 2) + kColourEnd}});
}

CString PositiveColour()
{
    return CString(kColourGood) + "+";
}

// "+" before a positive value, as the drift vector shows it.
CString SignedDecimals(CFixedPoint value)
{
    return (value > CFixedPoint() ? "+" : "") + Decimals(value, 2);
}

// One faction's pull on a country outside the factions, while the tooltip
// is made.
struct CFactionPull
{
    CTextLine text;
    // Kept so that the strongest pull's text can be written anew after the sort.
    CString factionName;
    CFixedPoint total;
};

CString ComponentLines(const CFaction& faction, const CString& countryName, const CFixedPoint (&components)[7])
{
    // In the order of the components array that GetFactionPulls fills; the two must change
    // together, since the index alone ties a value to its text.
    static const char* const kKeys[] = {"FACTION_DRIFT_RELATIONS", "FACTION_DRIFT_PROXIMITY", "FACTION_DRIFT_IDEOLOGY",
                                        "FACTION_DRIFT_REVANCH_NEW", "FACTION_DRIFT_THREAT", "FACTION_DRIFT_REPULSION",
                                        "FACTION_DRIFT_INFLUENCE"};
    CString lines;
    for (int index = 0; index < 7; ++index) {
        // A component of zero gives no line, so the result may have fewer than seven lines or be
        // empty.
        if (components[index] == CFixedPoint())
            continue;
        const CString value = Decimals(components[index], 2);
        lines += (index == 3 ? Localised(kKeys[index],
                                         {{"VAL", value}, {"FACTION", faction.GetName()}, {"COUNTRY", countryName}})
                             : Localised(kKeys[index], {{"VAL", value}})) +
                 "\n";
    }
    return lines;
}

// Each real faction with members, the strongest pull first; equal pulls keep
// the factions' order. The strongest one's main text names it the top pull.
std::vector<CFactionPull> GetFactionPulls(const CCountry& country)
{
    const CString name = country.GetLocalisedName();
    const CAlignment& alignment = country.GetAlignment();
    std::vector<CFactionPull> pulls;
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    for (int index = 0; index < ideologies.GetGroupCount(); ++index) {
        const CIdeologyGroup& group = *ideologies.GetGroupByIndex(index);
        const CFaction& faction = *group.GetFaction();
        // A group whose faction is invalid or has no members is left out, so the result may be
        // empty.
        if (!faction.IsValid() || faction.GetNumberOfMembers() == 0)
            continue;
        const CFixedPoint components[7] = {
            alignment.GetRelationsInfluence(group, country),  alignment.GetProximityInfluence(group, country),
            alignment.GetIdeologyInfluence(group, country),   alignment.GetRevanchismInfluence(group, country),
            alignment.GetThreatInfluence(group, country),     alignment.GetRepulsionInfluence(group, country),
            alignment.GetInfluenceInfluence(group, country)};
        // Relations, ideology, proximity and influence draw the country in; revanchism, threat and
        // repulsion push it off. With 2, 3, 1 and 1 against 0.5, 1 and 0.5 the total is 7 - 2 = 5.
        // ComponentLines shows the last three as they are, without turning their sign.
        const CFixedPoint total =
            components[0] + components[2] + components[1] + components[6] - components[3] - components[4] -
            components[5];
        CFactionPull pull{CTextLine(), faction.GetName(), total};
        pull.text.text = Localised("FACTION_DRIFT_INSTANT",
                                   {{"VAL", Decimals(total, 2)}, {"FACTION", faction.GetName()}, {"NAME", name}}) +
                         "\n";
        pull.text.second = "(" + faction.GetName() + ")\n" + ComponentLines(faction, name, components);
        pulls.push_back(pull);
    }
    std::stable_sort(pulls.begin(), pulls.end(),
                     [](const CFactionPull& a, const CFactionPull& b) { return a.total > b.total; });
    if (!pulls.empty()) {
        CFactionPull& top = pulls.front();
        // Written after the sort, when the strongest is known; just the main text is replaced, and
        // the component lines in second stay.
        top.text.text = Localised("FACTION_DRIFT_TOP_INSTANT",
                                  {{"NAME", name},
                                   {"VAL", CString::FromFloatDecimals(top.total.Get(), 2)},
                                   {"FACTION", top.factionName}}) +
                        "\n";
    }
    return pulls;
}

} // namespace

CString& CCountry::GetResourceTooltip(CString& out, int goods) const
{
    const CFixedPoint change = GetDailyIncome(goods) - GetDailyExpense(goods);
    out = ResourceLine("RES_CHANGE", change < CFixedPoint() ? CString(kColourBad) : PositiveColour(), change);
    for (const CResourceLine& line : kResourceLines) {
        const CFixedPoint value = GetLedger(line.ledger).Get(goods);
        if (!IsShown(line.when, value) || (line.ledger == kLedgerConvoyedIn && !IsConvoyedIncome(goods)))
            continue;
        // A usage of 4 becomes -4 and shows in the bad colour, without the plus that
        // PositiveColour brings.
        const CFixedPoint amount = line.negated ? value.Negate() : value;
        out += ResourceLine(line.key, amount > CFixedPoint() ? PositiveColour() : CString(kColourBad), amount);
    }
    return out;
}

CString& CCountry::GetPartyDissentTooltip(CString& out, const CIdeology& ideology) const
{
    out = CString();
    // Compared by address, so a copy of the ruling ideology would not match.
    if (&ideology == m_ideology)
        out += m_globalModifier.GetValueBreakdown(kModifierRulingPartySupport, CFixedPoint(1));
    if (CountMinistersOf(ideology) > 1)
        out += "\n" + Localised("POL_PARTY_MINISTER_DISSENT") + Decimals(GetMinisterDissentPenalty(ideology).Negate(), 2);
    const CFixedPoint rate = GetPartyPopChangeRate();
    CFixedPoint distance;
    // Raw -1, which is -0.001, stays when the rate is zero and the division below is skipped.
    // Otherwise an organisation of 30 against a popularity of 20 at a rate of 0.5 gives 10 / 0.5 =
    // 20.
    distance.SetRaw(-1);
    if (rate != CFixedPoint())
        distance = (m_organization.GetValue(ideology) - m_popularity.GetValue(ideology)) / rate;
    if (!out.IsEmpty())
        out += "\n";
    out += Localised("POL_PARTY_DISTANCE_FROM_ORG") + Decimals(distance, 2);
    return out;
}

// The threshold is a thousandth, not zero: a change of exactly 0.001 shows
// as neutral and no change at all as good.
CString& CCountry::GetDissentTooltip(CString& out) const
{
    // Stays zero when the first distribution slot is not the consumer-goods one, and zero is shown
    // as good.
    CFixedPoint change;
    if (const auto* goods = dynamic_cast<const CDistributeConsumerGoods*>(GetProductionDistributionAt(0)))
        change = goods->GetDissentChange(goods->GetPercentage());
    CFixedPoint threshold;
    threshold.SetRaw(1);
    // More dissent is bad, so the colours run against those of the resource tooltip.
    const char* colour = change > threshold ? kColourBad : change < threshold ? kColourGood : kColourNeutral;
    out = Localised("DISSENTV_IRO", {{"CHANGE", colour + Decimals(change, 2) + kColourEnd}});
    const CString breakdown = m_globalModifier.GetValueBreakdown(kModifierDissent, CFixedPoint(1));
    // A breakdown of one character or none counts as empty and gets no heading.
    if (breakdown.GetLength() > 1)
        out += "\n" + Localised("DISSENTV_IRO2") + breakdown;
    if (m_dissent != CFixedPoint())
        out += "\n" + Localised("DISSENTV_IRO3") + GetDissentModifier().GetDescription();
    return out;
}

CString& CCountry::GetSurrenderTooltip(CString& out) const
{
    out = Localised("SURRENDER_TITLE", {{"VAL", CString::FromFloatDecimals(GetSurrenderLevel().Get() * 100.0f, 2)}});
    return out;
}

CString& CCountry::GetSurrenderDetailsTooltip(CString& out) const
{
    const bool ours = GetCurrentGameState().GetLocalPlayer().tag == m_tag;
    // Exile ends the tooltip here, so occupation and unity are not shown for such a country.
    if (m_governmentInExile) {
        out = ours ? Localised("WE_ARE_GOV_EXILE") : GetLocalisedName() + " " + Localised("IS_IN_EXILE");
        return out;
    }
    // The occupied share is a fraction and is shown as a percentage, 0.25 as 25.0, while national
    // unity is shown unscaled.
    out = Localised(ours ? "SURRENDER_DETAILS" : "SURRENDER_DETAILS_THEY",
                    {{"OCCUPATION", Decimals(GetOccupiedShare() * CFixedPoint(100), 1)},
                     {"UNITY", Decimals(m_nationalUnity, 1)}});
    return out;
}

CTextLine& CCountry::GetFactionDriftTooltip(CTextLine& out)
{
    out = CTextLine();
    const CAlignmentPoint drift = m_alignment.UpdateDrift(*this);
    // The drift vector opens the text; the aligned branch below overwrites it, while the other one
    // appends the pulls to it.
    out.text = "(" + SignedDecimals(drift.x) + " / " + SignedDecimals(drift.y) + ")\n";
    const CString name = GetLocalisedName();
    if (m_faction->IsValid()) {
        out.text = Localised("DIP_ALIGNED_DRIFT", {{"NAME", name}, {"FACTION", m_faction->GetName()}});
    } else {
        for (const CFactionPull& pull : GetFactionPulls(*this)) {
            out.text += pull.text.text;
            out.second += pull.text.second;
        }
    }
    if (out.text.IsEmpty())
        out.text = Localised("NO_DRIFT", {{"NAME", name}});
    return out;
}
