/*
 * Builds the tooltip texts for sub-units, their types and their adjusters. Type statistics run
 * through one table that fixes order, decimals, colour and unit, while adjusters turn themselves
 * into a text that is empty when they change nothing. The sub-unit tooltips then join these pieces
 * with strength, organisation, experience and one line per technology entry. Several helpers end
 * their text with a line break and others do not, so whoever joins them must know which.
 */
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/map/map.h"
#include "source/map/terrain.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"
#include "source/units/unitadjuster.h"

namespace {

// The source location is taken here, so every key looked up through this helper reports this line
// and not the caller's.
CString Localised(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// How one statistic is shown: its text key, its source and its format.
struct CStatisticRow
{
    const char* key;
    ESubUnitStatistic statistic;
    int decimals;
    // Picks the colour only; it never changes the sign or the number shown.
    bool positiveIsGood;
    // A text key, "%" written as it is, or none.
    const char* unit;
};

// Rows are written in this order, which is not the enum's. The completion size is the one
// statistic without a row, so it never appears in the text.
constexpr CStatisticRow kStatisticRows[] = {
    {"MAX_STRENGTH", kStatMaxStrength, 0, true, nullptr},
    {"NEEDED_OFFICERS", kStatOfficers, 0, true, nullptr},
    {"DEFAULT_ORG", kStatDefaultOrganisation, 1, true, nullptr},
    {"DEFAULT_MORALE", kStatDefaultMorale, 1, true, "%"},
    {"BUILD_COST_IC", kStatBuildCostIC, 2, false, "IC"},
    {"BUILD_COST_MP", kStatBuildCostManpower, 2, false, nullptr},
    {"BUILD_TIME", kStatBuildTime, 0, false, "DAYS"},
    {"MAXIMUM_SPEED", kStatMaximumSpeed, 2, true, "KPH"},
    {"TRANSPORT_WEIGHT", kStatTransportWeight, 2, false, nullptr},
    {"SUPPLY_CONSUMPTION", kStatSupplyConsumption, 2, false, nullptr},
    {"FUEL_CONSUMPTION", kStatFuelConsumption, 2, false, nullptr},
    {"DEFENSIVENESS", kStatDefensiveness, 2, true, nullptr},
    {"TOUGHNESS", kStatToughness, 2, true, nullptr},
    {"SOFTNESS", kStatSoftness, 2, true, nullptr},
    {"AIR_DEFENCE", kStatAirDefence, 2, true, nullptr},
    {"SUPPRESSION", kStatSuppression, 2, true, nullptr},
    {"SOFT_ATTACK", kStatSoftAttack, 2, true, nullptr},
    {"HARD_ATTACK", kStatHardAttack, 2, true, nullptr},
    {"AIR_ATTACK", kStatAirAttack, 2, true, nullptr},
    {"COMBAT_WIDTH", kStatCombatWidth, 2, false, nullptr},
    {"TRANSPORT_CAPABILITY", kStatTransportCapability, 2, true, nullptr},
    {"RANGE", kStatRange, 0, true, "KM"},
    {"DISTANCE", kStatDistance, 1, true, "KM"},
    {"SURFACE_DETECTION", kStatSurfaceDetection, 2, true, nullptr},
    {"AIR_DETECTION", kStatAirDetection, 2, true, nullptr},
    {"SUB_DETECTION", kStatSubDetection, 2, true, nullptr},
    {"VISIBILITY", kStatVisibility, 2, false, nullptr},
    {"SEA_DEFENCE", kStatSeaDefence, 2, true, nullptr},
    {"CONVOY_ATTACK", kStatConvoyAttack, 2, true, nullptr},
    {"SEA_ATTACK", kStatSeaAttack, 2, true, nullptr},
    {"SUB_ATTACK", kStatSubAttack, 2, true, nullptr},
    {"SHORE_BOMBARDMENT", kStatShoreBombardment, 2, true, nullptr},
    {"SURFACE_DEFENCE", kStatSurfaceDefence, 2, true, nullptr},
    {"STRATEGIC_ATTACK", kStatStrategicAttack, 2, true, nullptr},
    {"RADIO_STRENGTH", kStatRadioStrength, 2, false, nullptr},
    {"HULL", kStatHull, 2, true, nullptr},
    {"POSITIONING", kStatPositioning, 2, true, nullptr},
    {"CARRIER_CAPACITY", kStatCarrierSize, 2, true, nullptr},
};

// Expects a value other than zero: zero would come out in the bad colour, and GetStatisticsText
// leaves such values out beforehand.
CString StatisticLine(const CString& prefix, const CStatisticRow& row, CFixedPoint value, bool showPlus)
{
    const CFixedPoint zero;
    // For a cost the test is turned round: a build time of 5 is bad, one of -5 is good.
    const bool good = row.positiveIsGood ? value > zero : value < zero;
    // Morale is kept as a fraction, so 0.3 is shown as 30.0 with its "%" unit.
    const CFixedPoint shown = row.statistic == kStatDefaultMorale ? value * CFixedPoint(100) : value;
    CString unit;
    // "%" is written directly because it is not a text key; the other units are looked up.
    if (row.unit)
        unit = CString(row.unit) == "%" ? CString("%") : Localised(row.unit);
    return prefix + Localised(row.key) + (good ? " " + CString(kColourGood) : " " + CString(kColourBad)) +
           (value > zero && showPlus ? "+" : "") + CString::FromFixedPointDecimals(shown, row.decimals) +
           kColourEnd + " " + unit + " \n";
}

// An adjuster without a text gives an empty string, not a name with nothing behind it, so callers
// can add the result unconditionally.
CString AdjusterLine(const CString& name, const CUnitAdjuster& adjuster)
{
    const CString text = adjuster.GetText();
    return text.IsEmpty() ? CString() : name + ": " + text + "\n";
}

// The strength is already on a percent scale and is not multiplied: 85 gives "85%".
CString StrengthPercent(CFixedPoint strength)
{
    return CString::FromFixedPointDecimals(strength, 0) + "%";
}

} // namespace

// Turns strength into a head count, one point being 100 men: 30 gives "3,000" and 9 gives "900".
CString FormatStrengthText(CFixedPoint strength)
{
    // The cast drops any fraction of a man instead of rounding.
    const int men = static_cast<int>(strength.Get() * 100.0f);
    // From 100000 men on, only whole thousands are kept: 123456 gives "123K".
    if (men >= 100000)
        return CString::FromInt(men / 1000) + "K";
    if (men >= 1000) {
        const CString rest = CString::FromInt(men % 1000);
        // The remainder loses its leading zeros as a number, so they are put back: for 1005 men,
        // "5" has one digit, two zeros are taken and the result is "1,005".
        return CString::FromInt(men / 1000) + "," + CString("00").Mid(0, 3 - rest.GetLength()) + rest;
    }
    return CString::FromInt(men);
}

// Joins the non-zero values with commas; the text stays empty when all four are zero, which
// AdjusterLine uses to drop the whole line.
CString CUnitAdjuster::GetText() const
{
    struct CEntry
    {
        const char* key;
        CFixedPoint shown;
        bool lowerIsBetter;
    };
    // Attack, defence and movement are fractions and are scaled here, so 0.25 reads "+25.0%".
    // Attrition is taken as it stands, so 5 reads "+5.0%", and it alone is good when negative.
    const CEntry entries[] = {{"UA_ATTACK", m_attack * CFixedPoint(100), false},
                              {"UA_DEFENCE", m_defence * CFixedPoint(100), false},
                              {"UA_MOVEMENT", m_movement * CFixedPoint(100), false},
                              {"UA_ATTRITION", m_attrition, true}};
    const CFixedPoint zero;
    CString text;
    for (const CEntry& entry : entries) {
        if (entry.shown == zero)
            continue;
        // Testing the text and not the position avoids a leading comma when the first entries were
        // skipped.
        if (!text.IsEmpty())
            text += ", ";
        const bool bad = entry.lowerIsBetter ? entry.shown > zero : entry.shown < zero;
        text += Localised(entry.key) + " " + (bad ? kColourBad : kColourGood) + (entry.shown > zero ? "+" : "") +
                CString::FromFixedPointDecimals(entry.shown, 1) + "%" + kColourEnd;
    }
    return text;
}

// The prefix goes before the statistic lines only; adjuster lines start with their own name.
CString CSubUnitDefinition::GetStatisticsText(const CString& prefix, bool showPlus) const
{
    CString text;
    for (const CStatisticRow& row : kStatisticRows) {
        const CFixedPoint value = GetStatistic(row.statistic);
        if (value != CFixedPoint())
            text += StatisticLine(prefix, row, value, showPlus);
    }
    text += AdjusterLine(Localised("NIGHT_ADJUSTER"), m_night);
    text += AdjusterLine(Localised("FORT_ADJUSTER"), m_fort);
    text += AdjusterLine(Localised("RIVER_ADJUSTER"), m_river);
    text += AdjusterLine(Localised("AMPH_ADJUSTER"), m_amphibious);
    // Without a map there are no terrain names to list, so the text ends with the four conditions.
    if (const CMap* map = GetMap()) {
        for (const auto& terrain : map->GetTerrains()) {
            // GetTerrainAdjuster uses a checked access that throws past the end, so a terrain
            // beyond this type's adjusters is left out.
            if (terrain->GetIndex() < GetTerrainAdjusterCount())
                text += AdjusterLine(terrain->GetLocalisedName(), GetTerrainAdjuster(terrain->GetIndex()));
        }
    }
    return text;
}

// Regiments show their strength as men, ships and wings as a percentage.
CString CRegiment::GetStrengthText() const
{
    return FormatStrengthText(GetStrength());
}

CString CShip::GetStrengthText() const
{
    return StrengthPercent(GetStrength());
}

CString CWing::GetStrengthText() const
{
    return StrengthPercent(GetStrength());
}

// Shows the full statistics of the definition, without plus signs since they are totals and not
// increments.
CString CRegiment::GetTooltip() const
{
    return GetName() + "\n" + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "REGIMENT_SIZE", "SIZE",
                                                GetStrengthText()) +
           GetDefinition().GetStatisticsText(CString(), false);
}

CString CShip::GetTooltip() const
{
    return GetName() + "\n" +
           GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "REGIMENT_SIZE", "SIZE", GetStrengthText()) +
           GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CATEGORY", "TYPE", GetDefinition().GetName());
}

// Ends with a line break, unlike GetStrengthText; GetStatusTooltip relies on it, so overrides must
// keep it.
CString CSubUnit::GetMaxStrengthText() const
{
    return StrengthPercent(GetMaxStrength(false)) + "\n";
}

CString CRegiment::GetMaxStrengthText() const
{
    return FormatStrengthText(GetMaxStrength(false)) + "\n";
}

// Gives null for a sub-unit with no builder tag, which callers must allow for.
CCountry* CSubUnit::GetTextCountry() const
{
    const CCountryTag& tag = GetBuilderTag();
    return tag.IsNull() ? nullptr : tag.GetCountry();
}

CString CSubUnit::GetStatusTooltip() const
{
    CString text;
    // Empty when the builder has no model for this type; the bracketed line is then left out.
    const CString model = GetSubUnitModelName(*this);
    if (!model.IsEmpty())
        text += CString("(") + kColourNeutral + model + kColourEnd + ")\n";
    // The maximum brings its own line break, so none is added here.
    text += Localised("SUBTT_STRENGTH") + ": " + kColourNeutral + GetStrengthText() + kColourEnd + "/" +
            GetMaxStrengthText();
    text += Localised("SUBTT_ORG") + ": " + kColourNeutral + CString::FromFixedPoint(m_organisation) + kColourEnd +
            "/" + CString::FromFixedPoint(GetMaxOrganisation(false)) + kColourEnd + "\n";
    text += Localised("SUBTT_EXP") + ": " + kColourNeutral + CString::FromFixedPointDecimals(m_experience, 3) +
            kColourEnd + "%\n";
    return text + GetSizeText();
}

// One technology entry as "name : level", without a line break. With levelName set, the level is
// named even for a one-level technology, which otherwise reads yes or no.
CString CSubUnit::GetEquipmentLine(const CTechnologyEntry& entry, bool levelName) const
{
    const CCountry* country = GetTextCountry();
    CString line = entry.technology->GetName() + " : " + kColourNeutral;
    if (levelName || !entry.technology->IsOneLevelOnly())
        line += country ? country->GetModelName(*entry.technology, entry.level) : CString::FromInt(entry.level);
    else
        line += Localised(entry.level >= 1 ? "YES" : "NO");
    // Progress towards the next level is a fraction: 0.25 adds "(+25.00%)".
    if (entry.progress > CFixedPoint())
        line += CString(kColourEnd) + "(+" + CString::FromFixedPointDecimals(entry.progress * CFixedPoint(100), 2) +
                "%)";
    return line + kColourEnd;
}

// One line per entry, each with its line break; empty when the sub-unit has no entries.
CString CSubUnit::GetSizeText() const
{
    CString text;
    for (const CTechnologyEntry& entry : m_entries)
        text += GetEquipmentLine(entry, false) + "\n";
    return text;
}

// The same entries as GetSizeText, but as separate strings without line breaks and with levels
// always named.
std::vector<CString> CSubUnit::GetTechnologyLines() const
{
    std::vector<CString> lines;
    for (const CTechnologyEntry& entry : m_entries)
        lines.push_back(GetEquipmentLine(entry, true));
    return lines;
}
