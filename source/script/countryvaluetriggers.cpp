/*
 * Checks script conditions that compare one number of the scope's own country with a value from
 * the script, and writes the line that describes such a condition. A constant table pairs a class
 * name with a reader function, two text keys and a display style, so the trigger class holds no
 * code for single keywords. MakeCountryValueTrigger finds the row by class name and builds a
 * trigger that refers to it; IsTrue and GetDescription then take what they need from that row. The
 * readers fetch the number anew at each call and report failure when the country has none.
 */
#include "source/script/countryvaluetriggers.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/goodspool.h"
#include "source/economy/strategicwarfare.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace
{

// Raw units in one whole unit of CFixedPoint: 1.5 is raw 1500. The shares below rely on it too, as
// a count times this value divided by a total is already the raw form of the fraction.
constexpr int kScale = 1000;

// The category is a template argument, not a parameter, so that each instance is a plain function
// that fits the read pointer of a table row.
template <int TCategory>
bool ReadStockpile(CCountry& country, CFixedPoint& value)
{
    value = country.GetPool()->Get(TCategory);
    return true;
}

template <CFixedPoint (CCountry::*TGetter)() const>
bool ReadCountry(CCountry& country, CFixedPoint& value)
{
    value = (country.*TGetter)();
    return true;
}

// The pool as a share of the ceiling; a country without a ceiling has none.
bool ReadManpowerShare(CCountry& country, CFixedPoint& value)
{
    // A ceiling of zero or less gives no share, which also keeps the division below from dividing
    // by zero. The trigger then fails whatever its value is.
    const std::int64_t ceiling = country.GetMaxManpower().GetRaw();
    if (ceiling <= 0)
        return false;
    // The scales of the two raw values cancel out, so one factor of 1000 is needed to get a raw
    // result: 250.000 of 1000.000 is 250000 * 1000 / 1000000 = 250, shown as 0.250. The product is
    // formed in 64 bits, since raw manpower times 1000 soon passes the 32-bit range.
    value = CFixedPoint::FromRawSaturated(std::int64_t{country.GetManpower().GetRaw()} * kScale / ceiling);
    return true;
}

template <CFixedPoint (CStrategicWarfare::*TGetter)() const>
bool ReadImpact(CCountry& country, CFixedPoint& value)
{
    value = (country.GetStrategicWarfare().*TGetter)();
    return true;
}

// Turns a whole number into fixed point, so 7 becomes raw 7000. The rows that use it are marked as
// counts, so that the script's value is cut to whole units as well.
template <int (CCountry::*TGetter)() const>
bool ReadCount(CCountry& country, CFixedPoint& value)
{
    value = CFixedPoint((country.*TGetter)());
    return true;
}

// Counts the entries of the convoy list, not what an entry holds.
bool ReadConvoys(CCountry& country, CFixedPoint& value)
{
    value = CFixedPoint(country.GetConvoys().GetSize());
    return true;
}

// The sub-units of the country's fleets, or of its air groups.
template <bool (CUnit::*TIsKind)() const>
bool ReadSubUnitsOf(CCountry& country, CFixedPoint& value)
{
    // Adds up the sub-units, not the units: two fleets of 4 and 6 ships give 10. A country without
    // a matching unit reads as 0 and still succeeds, so a value of 0 is met.
    int count = 0;
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
        if ((node->value->*TIsKind)())
            count += node->value->GetSubUnitCount();
    }
    value = CFixedPoint(count);
    return true;
}

// Has the signature ReadSunkShips expects of its test, so it serves both as a table argument and
// as the helper of SunkByShipOf.
bool OwnedBy(const CSubUnit& ship, const CCountry& country)
{
    return ship.GetOwnerTag() == country.GetCountryTag();
}

bool SunkByShipOf(const CSubUnit& ship, const CCountry& country)
{
    // The cast gives null when no sinker is recorded and also when the sinker is not a sub-unit;
    // neither kind of loss is credited to a country.
    const auto* sinker = dynamic_cast<const CSubUnit*>(ship.GetSunkBy());
    return sinker && OwnedBy(*sinker, country);
}

// The game's sunk ships that pass the test for the country.
template <bool (*TCounts)(const CSubUnit&, const CCountry&)>
bool ReadSunkShips(CCountry& country, CFixedPoint& value)
{
    int count = 0;
    // The list covers the losses of the whole game, so the test has to pick out the country's
    // share, and the cost grows with the list, not with the country.
    for (const auto* node = GetCurrentGameState().GetSunkShips().GetHead(); node; node = node->next) {
        if (TCounts(*node->value, country))
            ++count;
    }
    value = CFixedPoint(count);
    return true;
}

// The owned provinces held by rebels.
int CountRevolts(const CCountry& country)
{
    int revolts = 0;
    for (const auto* node = country.GetOwnedProvinces().GetHead(); node; node = node->next) {
        // The list holds province ids. One that gives no province is passed over here, though it
        // still counts in the list size that ReadRevoltShare divides by.
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province && province->GetController().IsRebelTag())
            ++revolts;
    }
    return revolts;
}

bool ReadRevolts(CCountry& country, CFixedPoint& value)
{
    value = CFixedPoint(CountRevolts(country));
    return true;
}

// A country that owns no province has no share.
bool ReadRevoltShare(CCountry& country, CFixedPoint& value)
{
    // Failing here means that even a value of 0 is not met, unlike ReadLostCoreShare, which reads
    // 0 when it has nothing to divide by.
    const int owned = country.GetOwnedProvinces().GetSize();
    if (owned == 0)
        return false;
    // With 3 of 12 provinces in revolt this is 3 * 1000 / 12 = 250, or 0.250. The division drops
    // the rest, so 1 of 3 gives 0.333.
    value = CFixedPoint::FromRawSaturated(std::int64_t{CountRevolts(country)} * kScale / owned);
    return true;
}

// The share of the owned core provinces that another country controls; 0
// without any.
bool ReadLostCoreShare(CCountry& country, CFixedPoint& value)
{
    int owned = 0;
    int lost = 0;
    for (const auto* node = country.GetCoreProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        // A core that someone else owns counts in neither number. Of 10 cores with 8 owned and 2
        // of those 8 under foreign control, the share is 2 * 1000 / 8 = 250, or 0.250, not 0.200.
        if (!province || !(province->GetOwner() == country.GetCountryTag()))
            continue;
        ++owned;
        // Rebel control counts as lost too, since the test only asks whether the controller is the
        // country itself.
        if (!(province->GetController() == country.GetCountryTag()))
            ++lost;
    }
    value = owned > 0 ? CFixedPoint::FromRawSaturated(std::int64_t{lost} * kScale / owned) : CFixedPoint();
    return true;
}

// The manpower ceiling is read by both of its keywords, as their keys say.
constexpr CCountryValueKeyword kCountryValueKeywords[] = {
    {"CManpowerTrigger", ReadCountry<&CCountry::GetManpower>, "HAVE_MORE_MANPOWER_THAN", "HAVE_LESS_MANPOWER_THAN", kShownOneDecimal},
    {"CMaxManpowerGreaterThanTrigger", ReadCountry<&CCountry::GetMaxManpower>, "HAVE_MAX_MANPOWER_GREATER_THAN",
     "HAVE_MAX_MANPOWER_LESS_THAN", kShownOneDecimal},
    {"CMaxManpowerTrigger", ReadCountry<&CCountry::GetMaxManpower>, "HAVE_LESS_MANPOWER_THEN_MAXIMUM", "HAVE_MORE_MANPOWER_THEN_MAXIMUM",
     kShownPercent},
    {"CManpowerPercentTrigger", ReadManpowerShare, "HAVE_MORE_MANPOWERPERCENT_THAN",
     "HAVE_LESS_MANPOWERPERCENT_THAN", kShownShareAsPercent},
    {"CWarexhaustionTrigger", ReadCountry<&CCountry::GetWarExhaustion>, "WAR_EXHAUSTION_MORE_THAN", "WAR_EXHAUSTION_LESS_THAN",
     kShownOneDecimal},
    {"CMoneyTrigger", ReadStockpile<kGoodsMoney>, "MONEY_IS_ATLEAST_TRIGGER", "MONEY_IS_NOT_TRIGGER",
     kShownAsTextVariable},
    {"CEnergyTrigger", ReadStockpile<kGoodsEnergy>, "ENERGY_IS_ATLEAST_TRIGGER", "ENERGY_IS_NOT_TRIGGER",
     kShownAsTextVariable},
    {"CCrudeOilTrigger", ReadStockpile<kGoodsCrudeOil>, "CRUDE_OIL_IS_ATLEAST_TRIGGER", "CRUDE_OIL_IS_NOT_TRIGGER",
     kShownAsTextVariable},
    {"CRareMaterialsTrigger", ReadStockpile<kGoodsRareMaterials>, "RARE_MATERIALS_IS_ATLEAST_TRIGGER",
     "RARE_MATERIALS_IS_NOT_TRIGGER", kShownAsTextVariable},
    {"CMetalTrigger", ReadStockpile<kGoodsMetal>, "METAL_IS_ATLEAST_TRIGGER", "METAL_IS_NOT_TRIGGER",
     kShownAsTextVariable},
    {"CSuppliesTrigger", ReadStockpile<kGoodsSupplies>, "SUPPLIES_IS_ATLEAST_TRIGGER", "SUPPLIES_IS_NOT_TRIGGER",
     kShownAsTextVariable},
    {"CNationalUnityTrigger", ReadCountry<&CCountry::GetNationalUnity>, "UNITY_IS_ATLEAST_TRIGGER", "UNITY_NOT_TRIGGER",
     kShownAsTextVariable},
    {"CDissentTrigger", ReadCountry<&CCountry::GetDissent>, "DISSENT_IS_ATLEAST_TRIGGER", "DISSENT_IS_NOT_TRIGGER", kShownAsTextVariable},
    {"CNeutralityTrigger", ReadCountry<&CCountry::GetNeutrality>, "NEUTRALITY_IS_ATLEAST_TRIGGER", "NEUTRALITY_IS_NOT_TRIGGER",
     kShownAsTextVariable},
    {"CBlockadeTrigger", ReadCountry<&CCountry::GetBlockadeRatio>, "BLOCKADE_PENALTY_MORE_THAN", "BLOCKADE_PENALTY_LESS_THAN",
     kShownOneDecimal},
    {"CLostICTrigger", ReadCountry<&CCountry::GetOccupiedIcShare>, "LOST_IC_IS_ATLEAST_TRIGGER", "LOST_IC_IS_NOT_TRIGGER",
     kShownShareOfCountry},
    {"CNationalProvinceTigger", ReadLostCoreShare, "LOST_NATIONAL_PROVINCES_ATLEAST_TRIGGER",
     "LOST_NATIONAL_PROVINCES_NOT_TRIGGER", kShownShareOfCountry},
    {"CNumOfRevoltsTrigger", ReadRevolts, "THEN_NUMBER_OF_REVOLTS_ARE_MORE_THAN", "THEN_NUMBER_OF_REVOLTS_ARE_LESS_THAN",
     kShownWhole, true},
    {"CNumOfRevoltsFractionTrigger", ReadRevoltShare, "THE_NUMBER_OF_REVOLT_FRACTION_IS_MORE_THAN",
     "THE_NUMBER_OF_REVOLT_FRACTION_IS_LESS_THAN", kShownShareThenPercent},
    {"CTotalICTrigger", ReadCount<&CCountry::GetTotalIC>, "TOTAL_IC_IS_ATLEAST_TRIGGER", "TOTAL_IC_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CNumOfConvoysTrigger", ReadConvoys, "NUM_OF_CONVOYS_IS_ATLEAST_TRIGGER", "NUM_OF_CONVOYS_IS_NOT_TRIGGER",
     kShownAsTextVariable, true},
    {"CTotalAmountOfShipsTrigger", ReadSubUnitsOf<&CUnit::IsNavy>, "TOTAL_AMOUNT_OF_SHIPS_IS_ATLEAST_TRIGGER",
     "TOTAL_AMOUNT_OF_SHIPS_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CTotalAmountOfPlanesTrigger", ReadSubUnitsOf<&CUnit::IsAir>, "TOTAL_AMOUNT_OF_PLANES_IS_ATLEAST_TRIGGER",
     "TOTAL_AMOUNT_OF_PLANES_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CStratConvoyImpactTrigger", ReadImpact<&CStrategicWarfare::GetConvoyImpact>, "STRAT_CONVOY_IMPACT_IS_ATLEAST_TRIGGER",
     "STRAT_CONVOY_IMPACT_IS_NOT_TRIGGER", kShownAsTextVariable},
    {"CStratAlliesImpactTrigger", ReadImpact<&CStrategicWarfare::GetAlliesImpact>, "STRAT_ALLIES_IMPACT_IS_ATLEAST_TRIGGER",
     "STRAT_ALLIES_IMPACT_IS_NOT_TRIGGER", kShownAsTextVariable},
    {"CStatBombImpactTrigger", ReadImpact<&CStrategicWarfare::GetBombingImpact>, "STRAT_BOMB_IMPACT_IS_ATLEAST_TRIGGER",
     "STRAT_BOMB_IMPACT_IS_NOT_TRIGGER", kShownAsTextVariable},
    {"CTotalSunkByUsTrigger", ReadSunkShips<SunkByShipOf>, "TOTAL_SUNK_BY_US_IS_ATLEAST_TRIGGER",
     "TOTAL_SUNK_BY_US_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CTotalOfOursSunkTrigger", ReadSunkShips<OwnedBy>, "TOTAL_OF_OURS_SUNK_IS_ATLEAST_TRIGGER",
     "TOTAL_OF_OURS_SUNK_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CTotalSeaBattlesTrigger", ReadCount<&CCountry::GetSeaBattles>, "TOTAL_SEA_BATTLES_IS_ATLEAST_TRIGGER",
     "TOTAL_SEA_BATTLES_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CTotalOffensivesTrigger", ReadCount<&CCountry::GetTotalOffensives>, "TOTAL_OFFENSIVES_IS_ATLEAST_TRIGGER",
     "TOTAL_OFFENSIVES_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CTotalDefensivesTrigger", ReadCount<&CCountry::GetTotalDefensives>, "TOTAL_DEFENSIVES_IS_ATLEAST_TRIGGER",
     "TOTAL_DEFENSIVES_IS_NOT_TRIGGER", kShownAsTextVariable, true},
    {"CTotalWeBombTrigger", ReadCount<&CCountry::GetTotalWeBomb>, "TOTAL_WE_BOMB_IS_ATLEAST_TRIGGER",
     "TOTAL_WE_BOMB_IS_NOT_TRIGGER", kShownAsTextVariable, true},
};

// The value a row compares with: a count's is cut towards zero to whole
// units.
CFixedPoint Threshold(const CCountryValueKeyword& keyword, CFixedPoint value)
{
    // For a count, 2.7 is raw 2700, and 2700 / 1000 = 2, so a count of 2 already meets it. Other
    // values pass through with their fraction.
    return keyword.isCount ? CFixedPoint(value.GetRaw() / kScale) : value;
}

CString OneDecimal(CFixedPoint value)
{
    return CString::FromFixedPointDecimals(value, 1);
}

} // namespace

bool CCountryValueTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    CFixedPoint value;
    // The order matters: the reader needs a country to refer to, and the value means something
    // only after the reader has returned true. The comparison includes equality.
    return country && m_keyword.read(*country, value) && value >= Threshold(m_keyword, m_value);
}

CString CCountryValueTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CSourceLocation location(__FILE__, __LINE__);
    // Negation only picks the other text here; IsTrue knows nothing of it and tests the plain
    // condition.
    const char* key = negated ? m_keyword.negatedKey : m_keyword.key;
    const ECountryValueShown shown = m_keyword.shown;
    // A share of 0.25 is raw 250; times 100 it is raw 25000, shown as 25.0. The product is 64 bits
    // wide and saturates, because it is formed for every style, including those with large values
    // that never show it.
    const CString percent = OneDecimal(CFixedPoint::FromRawSaturated(std::int64_t{m_value.GetRaw()} * 100));
    // These two styles put the value inside the key's text and return here without adding a line
    // end. The others append the coloured value behind the text.
    if (shown == kShownAsTextVariable || shown == kShownShareOfCountry) {
        CInternationalizedText text = GetText(location, key);
        if (shown == kShownShareOfCountry)
            text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
        // Shows the value after the cut, so that the line names the number IsTrue compares with: a
        // count written as 2.7 reads as 2.
        text.AddString("VALUE", shown == kShownShareOfCountry ? percent : CString::FromFixedPoint(Threshold(m_keyword, m_value)));
        return text.GetString(GetSettings()->GetGuiBlock());
    }
    // Stays as it is for kShownOneDecimal and kShownPercent; the other styles that get this far
    // replace it.
    CString value = OneDecimal(m_value);
    if (shown == kShownWhole)
        value = CString::FromInt(m_value.GetRaw() / kScale);
    else if (shown == kShownShareAsPercent || shown == kShownShareThenPercent)
        value = percent;
    // This sign lies inside the colour, while kShownShareThenPercent gets its sign after the
    // colour has ended, as part of the tail below.
    if (shown == kShownPercent || shown == kShownShareAsPercent)
        value += "%";
    const CString after = shown == kShownShareThenPercent ? "%\n" : "\n";
    return GetLocalisedText(location, key) + kColourNeutral + value + kColourEnd + after;
}

CTrigger* MakeCountryValueTrigger(const char* className)
{
    for (const CCountryValueKeyword& keyword : kCountryValueKeywords) {
        // Compares the characters, as equal names need not share one address. The table lives as
        // long as the program, so the reference the new trigger keeps to its row stays valid.
        if (std::strcmp(keyword.className, className) == 0)
            return new CCountryValueTrigger(keyword);
    }
    return nullptr;
}
