/*
 * Holds the values, flags, combat-event values and order modifiers that technologies give, and
 * reads, sums and prints them. ReadToken fills an object from script, AddScaled adds one object
 * times a factor into another, and Clear sets a total back to zero before a new sum.
 * GetStatisticsText prints what is not zero, for a given number of levels. Storage and reading
 * follow the order of ETechStatistic, while the printed order and format come from a separate
 * table of rows.
 */
#include "source/economy/techstatistics.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/combat/combatevent.h"
#include "source/common/colourmark.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"

namespace {

// The file key of each value, in the order of ETechStatistic.
constexpr int kValueKeys[kTechStatisticCount] = {
    kKeywordGroundDefenceEffiency, kKeywordSupplyTransferCost,   kKeywordSupplyThroughput,
    kKeywordDigInCap,              kKeywordAttackDelay,          kKeywordDivisionSize,
    kKeywordRefineryEfficiency,    kKeywordRadarEfficiency,      kKeywordRadioStrength,
    kKeywordEncryption,            kKeywordDecryption,           kKeywordConvoyBuildCost,
    kKeywordConvoyBuildTime,       kKeywordEscortBuildCost,      kKeywordEscortBuildTime,
    kKeywordAttackMovementSpeed,   kKeywordReinforceChance,      kKeywordCombinedArmsBonus,
    kKeywordUnitCooperation,       kKeywordTargetingChance,      kKeywordTargetingChoice,
    kKeywordEscortEfficiency,      kKeywordNavalBaseEfficiency,  kKeywordCasualtyTrickleback,
    kKeywordMaximumAttrition,      kKeywordManpowerGain,         kKeywordIcModifier,
    kKeywordIcEfficiency,          kKeywordEnergyToOilConversion, kKeywordIcToSupplies,
    kKeywordProvincialAaEfficiency, kKeywordCombatEfficiency,    kKeywordResearchEfficiency,
    kKeywordMetalProduction,       kKeywordRaresProduction,      kKeywordEnergyProduction,
    kKeywordLeadershipGain,        kKeywordNuclearProduction,    kKeywordRadarImpact,
    kKeywordRepairRate,            kKeywordBomberTargeting,      kKeywordFighterTargeting,
    kKeywordFrontlineFocus,        kKeywordReserveFocus,         kKeywordNavalAirTargetChance,
};

// How a line colours its number: good when positive, good when negative,
// or always good.
enum EColourRule
{
    // A positive number also gets a "+" in front.
    kSignRule,
    // For quantities where less is better: a positive number still gets its "+", but in the bad
    // colour.
    kReversedRule,
    // No "+" is added, whatever the sign.
    kFixedRule,
};

// Tells a row that prints a number from the two that print only their name when a flag is set.
enum ERowKind
{
    kRowValue,
    kRowAllowEscorts,
    kRowListeningStation,
};

struct CTextRow
{
    ERowKind kind;
    // An index into the values, valid only in rows of kind kRowValue; flag rows hold
    // kTechStatisticCount, one past the last value.
    ETechStatistic statistic;
    const char* textKey;
    EColourRule rule;
    bool percentage; // the number x100
    // Applied after the multiplication by levels and, where set, by 100.
    int decimals;
    // Separate from the x100: the radar efficiency row is multiplied but shows no sign, and the
    // radio strength row shows the sign without being multiplied.
    bool percentSign;
};

constexpr CTextRow Value(ETechStatistic statistic, const char* key, EColourRule rule, bool percentage,
                         int decimals, bool percentSign)
{
    return {kRowValue, statistic, key, rule, percentage, decimals, percentSign};
}

// The common form: a value of 0.05 at one level prints as +5.00%, in the good colour.
constexpr CTextRow Percent(ETechStatistic statistic, const char* key)
{
    return Value(statistic, key, kSignRule, true, 2, true);
}

// Rule, percentage and decimals are mere fillers here, since a flag's line prints no number.
constexpr CTextRow Flag(ERowKind kind, const char* key)
{
    return {kind, kTechStatisticCount, key, kFixedRule, false, 0, false};
}

// The lines of the statistics text, in their order.
constexpr CTextRow kTextRows[] = {
    Value(kTechGroundDefenceEfficiency, "GDE_FROM_TECH", kFixedRule, true, 2, true),
    Value(kTechDigInCap, "DIGIN_FROM_TECH", kFixedRule, false, 0, false),
    Value(kTechAttackDelay, "ATTACK_DELAY_FROM_TECH", kFixedRule, false, 0, false),
    Value(kTechDivisionSize, "DIVISION_SIZE_FROM_TECH", kSignRule, false, 0, false),
    Value(kTechSupplyTransferCost, "SUPPLY_TRANSFER_COST_TECH", kReversedRule, false, 2, false),
    Percent(kTechSupplyThroughput, "SUPPLY_THROUGHPUT_TECH"),
    Percent(kTechRefineryEfficiency, "REFINERY_EFFICIENCY_TECH"),
    Value(kTechRadarEfficiency, "RADAR_EFFICIENCY_TECH", kSignRule, true, 2, false),
    Value(kTechRadioStrength, "RADIO_STRENGTH_TECH", kSignRule, false, 0, true),
    Value(kTechDecryption, "DECRYPTION_TECH", kSignRule, false, 1, false),
    Value(kTechEncryption, "ENCRYPTION_TECH", kSignRule, false, 1, false),
    Value(kTechConvoyBuildCost, "CONVOY_COST_TECH", kSignRule, false, 0, false),
    Value(kTechConvoyBuildTime, "CONVOY_TIME_TECH", kSignRule, false, 0, false),
    Value(kTechEscortBuildCost, "ESCORT_COST_TECH", kSignRule, false, 0, false),
    Value(kTechEscortBuildTime, "ESCORT_TIME_TECH", kSignRule, false, 0, false),
    Percent(kTechAttackMovementSpeed, "ATTACK_MOVEMENT_SPEED_TECH"),
    Percent(kTechReinforceChance, "REINFORCE_CHANCE_TECH"),
    Percent(kTechCombinedArmsBonus, "COMBINED_ARMS_TECH"),
    Percent(kTechUnitCooperation, "UNIT_COOP_TECH"),
    Percent(kTechNavalBaseEfficiency, "NAVAL_BASE_EFF_TECH"),
    Percent(kTechTargetingChance, "TARGET_CHANCE_TECH"),
    Percent(kTechTargetingChoice, "TARGET_CHOICE_TECH"),
    Percent(kTechEscortEfficiency, "ESCORT_EFFICIENCY_TECH"),
    Flag(kRowAllowEscorts, "ALLOW_ESCORTS_TECH"),
    Flag(kRowListeningStation, "LISTENING_STATION_TECH"),
    Percent(kTechCasualtyTrickleback, "CASUALTY_TRICKLEBACK_TECH"),
    Value(kTechMaximumAttrition, "MAX_ATTRITION_TECH", kReversedRule, true, 2, true),
    Percent(kTechManpowerGain, "MANPOWER_GAIN_TECH"),
    Percent(kTechIcModifier, "IC_MOD_TECH"),
    Percent(kTechIcEfficiency, "IC_EFFICIENCY_TECH"),
    Percent(kTechEnergyToOilConversion, "ENERGY_TO_OIL_TECH"),
    Percent(kTechIcToSupplies, "IC_TO_SUPPLIES_TECH"),
    Percent(kTechProvincialAaEfficiency, "PROV_AA_TECH"),
    Percent(kTechCombatEfficiency, "COMBAT_EFF_TECH"),
    Percent(kTechResearchEfficiency, "RESEARC_EFF_TECH"),
    Percent(kTechMetalProduction, "METAL_PROD_TECH"),
    Percent(kTechRaresProduction, "RARES_PROD_TECH"),
    Percent(kTechEnergyProduction, "ENERGY_PROD_TECH"),
    Percent(kTechLeadershipGain, "LEADERSHIP_GAIN_TECH"),
    Percent(kTechNuclearProduction, "NUKE_PROD_GAIN_TECH"),
    Percent(kTechRadarImpact, "RADAR_IMPACT_TECH"),
    Percent(kTechRepairRate, "REPAIR_RATE_TECH"),
    Percent(kTechBomberTargeting, "BOMBER_TARGET_TECH"),
    Percent(kTechFighterTargeting, "FIGHTER_TARGET_TECH"),
    Percent(kTechFrontlineFocus, "FRONTLINE_FOCUS_TECH"),
    Percent(kTechReserveFocus, "RESERVE_FOCUS_TECH"),
    Percent(kTechNavalAirTargetChance, "NAVAL_AIR_TARGET_CHANCE_TECH"),
};

CString Localised(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The colour code, and "+" where the rule shows it, before a number.
CString ColourOf(CFixedPoint value, EColourRule rule)
{
    // Zero gives no colour under the first two rules, though the callers here leave zero values
    // out beforehand. Only the "+" is added; a minus has to come from the formatted number.
    const CFixedPoint zero;
    switch (rule) {
    case kSignRule:
        return value > zero ? CString(kColourGood) + "+" : value < zero ? CString(kColourBad) : CString();
    case kReversedRule:
        return value < zero ? CString(kColourGood) : value > zero ? CString(kColourBad) + "+" : CString();
    default:
        return kColourGood;
    }
}

CString LineEnd(bool percentSign)
{
    // The percent sign stands before the colour end, so it takes the number's colour.
    return CString(percentSign ? "%" : "") + kColourEnd + "\n";
}

CString ValueLine(const CTextRow& row, CFixedPoint value, CFixedPoint levels)
{
    // The value is for one level: 0.05 at two levels becomes 0.1, and 10.00 as a percentage with
    // two decimals. The colour is judged by the value itself, not by the product.
    CFixedPoint shown = value * levels;
    if (row.percentage)
        shown = shown * CFixedPoint(100);
    CString line = Localised(row.textKey) + ": " + ColourOf(value, row.rule) +
                   CString::FromFixedPointDecimals(shown, row.decimals);
    // The delay is the one value with a unit after it; it is added before the line end, so it is
    // coloured like the number.
    if (row.statistic == kTechAttackDelay)
        line += " " + Localised("AD_HOURS");
    return line + LineEnd(row.percentSign);
}

CString OrderLine(int orderIndex, const char* textKey, CFixedPoint value, CFixedPoint levels, EColourRule rule)
{
    // Order values are fractions and always print as percentages with one decimal: 0.125 at two
    // levels gives 25.0%.
    return OrderNameKey(orderIndex) + Localised(textKey) + " " + ColourOf(value, rule) +
           CString::FromFixedPointDecimals(value * levels * CFixedPoint(100), 1) + LineEnd(true);
}

CFixedPoint AddScaledValue(CFixedPoint value, CFixedPoint other, CFixedPoint factor)
{
    return value + other * factor;
}

} // namespace

// The event values get their size once, from the database as it stands now. Events added later
// have no slot, which is why other methods check against the vector's size.
CTechStatistics::CTechStatistics() : m_combatEventValues(GetDataBaseCount(GetCombatEventDataBase()))
{
}

void CTechStatistics::ReadToken(CTokenReader& reader, int key)
{
    // A key's position in the table is the index of its value, so the table must keep the order of
    // ETechStatistic; a swapped pair would load each value into the other's place.
    const int* valueKey = std::find(std::begin(kValueKeys), std::end(kValueKeys), key);
    if (valueKey != std::end(kValueKeys)) {
        reader.ReadFixedPoint(m_values[valueKey - std::begin(kValueKeys)]);
        return;
    }
    // Any value other than yes turns the flag off.
    if (key == kKeywordAllowEscorts || key == kKeywordListeningStation) {
        (key == kKeywordAllowEscorts ? m_allowEscorts : m_listeningStation) =
            reader.GetValue().IsType(kKeywordYes);
        return;
    }
    // Event names come from the database, not from fixed keywords, so they are looked up by text.
    // This runs before the order test, so a name known to both is taken as an event.
    const CCombatEvent* event = GetCombatEventDataBase().GetByName(reader.GetKey().text);
    if (event->IsValid() && event->GetIndex() < static_cast<int>(m_combatEventValues.size())) {
        reader.ReadFixedPoint(m_combatEventValues[event->GetIndex()]);
        return;
    }
    // An index of kOrderKindCount or above means the key names no order.
    if (const int orderIndex = GetOrderTypeIndex(key); orderIndex < kOrderKindCount) {
        ReadOrderBlock(reader, orderIndex);
        return;
    }
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unkown token '" << reader.GetKey().text << "' in "
                                              << reader.GetFileName() << ":" << reader.GetLineNumber() << "\n";
    // The value may be a whole block; without skipping it, its contents would be read as further
    // keys.
    reader.SkipValue();
}

void CTechStatistics::ReadOrderBlock(CTokenReader& reader, int orderIndex)
{
    // Each order has two values, read into the slots of the same index. A key missing from the
    // block leaves its value as it was, and other keys are skipped without a log entry.
    ReadEachField(reader, [this, orderIndex](CTokenReader& pairReader, int key) {
        if (key == kKeywordEfficiency)
            pairReader.ReadFixedPoint(m_orderEfficiency[orderIndex]);
        else if (key == kKeywordReductionModifier)
            pairReader.ReadFixedPoint(m_orderReduction[orderIndex]);
        else
            pairReader.SkipValue();
    });
}

CFixedPoint CTechStatistics::GetCombatEventValue(const CCombatEvent& event) const
{
    // An invalid event, or one without a slot in this object, counts as zero.
    const int index = event.GetIndex();
    if (!event.IsValid() || index < 0 || index >= static_cast<int>(m_combatEventValues.size()))
        return CFixedPoint();
    return m_combatEventValues[index];
}

void CTechStatistics::Clear()
{
    m_values.fill(CFixedPoint());
    m_allowEscorts = false;
    m_listeningStation = false;
    // Only the contents are zeroed; the vector keeps its size, so every event still has its slot.
    std::fill(m_combatEventValues.begin(), m_combatEventValues.end(), CFixedPoint());
    m_orderEfficiency.fill(CFixedPoint());
    m_orderReduction.fill(CFixedPoint());
}

void CTechStatistics::AddScaled(const CTechStatistics& other, CFixedPoint factor)
{
    for (int statistic = 0; statistic < kTechStatisticCount; ++statistic)
        m_values[statistic] = AddScaledValue(m_values[statistic], other.m_values[statistic], factor);
    // The two objects may have been made with different event counts, so only the slots both have
    // are added.
    const size_t events = std::min(m_combatEventValues.size(), other.m_combatEventValues.size());
    for (size_t event = 0; event < events; ++event)
        m_combatEventValues[event] = AddScaledValue(m_combatEventValues[event], other.m_combatEventValues[event], factor);
    for (int order = 0; order < kOrderKindCount; ++order) {
        m_orderEfficiency[order] = AddScaledValue(m_orderEfficiency[order], other.m_orderEfficiency[order], factor);
        m_orderReduction[order] = AddScaledValue(m_orderReduction[order], other.m_orderReduction[order], factor);
    }
    // A flag cannot be scaled: a positive factor passes it on, while zero or a negative one
    // changes nothing. Adding with a factor of -1 therefore takes the numbers back but leaves the
    // flags set until Clear.
    if (factor > CFixedPoint()) {
        m_allowEscorts = m_allowEscorts || other.m_allowEscorts;
        m_listeningStation = m_listeningStation || other.m_listeningStation;
    }
}

CString CTechStatistics::GetStatisticsText(int levels) const
{
    const CFixedPoint count(levels);
    CString text;
    for (const CTextRow& row : kTextRows) {
        if (row.kind == kRowValue) {
            // The test is on the stored value, so a row that has one is printed even for zero
            // levels.
            if (m_values[row.statistic] != CFixedPoint())
                text += ValueLine(row, m_values[row.statistic], count);
        } else if (row.kind == kRowAllowEscorts ? m_allowEscorts : m_listeningStation) {
            // A flag's line is its name alone, the same for any number of levels.
            text += Localised(row.textKey) + LineEnd(false);
        }
    }
    const CCombatEventDataBase& events = GetCombatEventDataBase();
    // Bounded by both counts, since the name comes from the database and the value from this
    // object.
    const int eventCount = std::min(events.GetCount(), static_cast<int>(m_combatEventValues.size()));
    for (int index = 0; index < eventCount; ++index) {
        const CFixedPoint value = m_combatEventValues[index];
        // Event values print without the x100 used for orders, so they are in whole percent: 5 at
        // two levels gives +10%.
        if (value != CFixedPoint())
            text += events.GetByIndex(index)->GetName() + ": " + kColourGood + "+" +
                    CString::FromFixedPointDecimals(value * count, 0) + LineEnd(true);
    }
    // Order lines come last, after the table rows and the events.
    AppendOrderLines(text, count);
    return text;
}

void CTechStatistics::AppendOrderLines(CString& text, CFixedPoint levels) const
{
    for (int order = 0; order < kOrderKindCount; ++order) {
        // Efficiency comes before reduction for each order, and either is left out when zero. The
        // reduction uses the reversed rule, so a negative one is shown as good.
        if (m_orderEfficiency[order] != CFixedPoint())
            text += OrderLine(order, "ORD_EFF", m_orderEfficiency[order], levels, kSignRule);
        if (m_orderReduction[order] != CFixedPoint())
            text += OrderLine(order, "ORD_RED", m_orderReduction[order], levels, kReversedRule);
    }
}
