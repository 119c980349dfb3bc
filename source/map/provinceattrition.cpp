/*
 * Works out how much attrition a sub-unit suffers in a province, and builds the text that explains
 * it. Both the number and the tooltip start from the same set of terms, gathered by one helper
 * from infrastructure, weather, terrain and the owner's stance, so a change to a term reaches
 * both. The province's modifier total, the scaling and the technology bonus are applied separately
 * in each method and must be kept in step.
 */
#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"

namespace {

// What the province adds to a sub-unit's attrition besides its modifier
// total, and the share of it that counts on the owner's side.
struct CAttritionTerms
{
    CFixedPoint infrastructure;
    CFixedPoint weather;
    // Counts only above 0.
    CFixedPoint terrain;
    bool friendly = false;
    // Set only together with friendly, so a true value alone implies friendly ground.
    bool front = false;
};

// The technology status keeps no attrition bonus yet.
CFixedPoint AttritionBonusOf(const CCountryTag&)
{
    return CFixedPoint();
}

// A leader used to the cold lessens what frost adds.
CFixedPoint GetWeatherTerm(const CWeather& weather, const CSubUnit& subUnit)
{
    CFixedPoint term = weather.GetAttritionFactor();
    if (weather.IsFreezing() && subUnit.GetUnit())
        term += subUnit.GetUnit()->GetLeaderTraitValue(kTraitKindWinter);
    // The floor keeps a strong trait from eating into the other terms: a factor of 0.2 with a
    // trait of -0.5 gives 0, not -0.3.
    return std::max(term, CFixedPoint());
}

CFixedPoint GetTerrainTerm(const CTerrain* terrain, const CSubUnit& subUnit)
{
    if (!terrain)
        return CFixedPoint();
    const CSubUnitDefinition& type = subUnit.GetDefinition();
    CFixedPoint term = terrain->GetAttrition();
    // A terrain whose index lies outside the type's adjuster list keeps its plain attrition.
    if (terrain->GetIndex() >= 0 && terrain->GetIndex() < type.GetTerrainAdjusterCount())
        term -= type.GetTerrainAdjuster(terrain->GetIndex()).GetAttrition();
    // May be negative: terrain 2 with an adjuster of 3 gives -1, which both callers leave out.
    return term;
}

CAttritionTerms GetAttritionTerms(const CProvince& province, const CSubUnit& subUnit)
{
    CAttritionTerms terms;
    // Infrastructure of 0.75 adds 0.25, and full infrastructure of 1 adds nothing.
    terms.infrastructure = CFixedPoint(1) - province.GetInfrastructure();
    terms.weather = GetWeatherTerm(province.GetWeather(), subUnit);
    terms.terrain = GetTerrainTerm(province.GetTerrain(), subUnit);
    const CCountry* owner = province.GetOwner().GetCountry();
    // A province without an owner country counts as hostile, so attrition applies in full.
    terms.friendly = owner && owner->IsFriend(subUnit.GetOwnerTag(), false);
    terms.front = terms.friendly && province.IsFrontProvince(false);
    return terms;
}

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// A positive term of the explanation, in yellow.
CString TermLine(const CString& label, CFixedPoint value, const char* unit = "")
{
    return label + ": " + kColourNeutral + "+" + CString::FromFixedPointDecimals(value, 2) + unit + kColourEnd + "\n";
}

} // namespace

// Regiments only; on friendly ground a tenth of it at the front and nothing
// behind it.
CFixedPoint CProvince::GetAttrition(const CSubUnit& subUnit) const
{
    if (!subUnit.IsRegiment())
        return CFixedPoint();
    const CAttritionTerms terms = GetAttritionTerms(*this, subUnit);
    // With modifiers 1, infrastructure term 0.5, weather 0.5 and terrain -1, the sum is 2; at a
    // friendly front it becomes 0.2.
    CFixedPoint attrition = GetModifierTotal(kModifierAttrition) + terms.infrastructure + terms.weather;
    if (terms.terrain > CFixedPoint())
        attrition += terms.terrain;
    if (terms.friendly)
        attrition = terms.front ? attrition / CFixedPoint(10) : CFixedPoint();
    attrition = attrition * (CFixedPoint(1) + AttritionBonusOf(subUnit.GetOwnerTag()));
    // A negative modifier total can pull the sum below zero, and attrition must not turn into a
    // gain.
    return std::max(attrition, CFixedPoint());
}

CString CProvince::GetAttritionTooltip(const CSubUnit& subUnit) const
{
    const CAttritionTerms terms = GetAttritionTerms(*this, subUnit);
    if (terms.friendly && !terms.front)
        return Localised("IN_FRIENDLY_FOR_ATT");
    // Past the return above, not being at the front means hostile ground, hence the full scale.
    const CFixedPoint scale = terms.front ? CFixedPoint(0.1f) : CFixedPoint(1);
    CString text = Localised(terms.front ? "IN_FRONT_PROV_ONLY_10" : "IN_HOSTILE_FOR_ATT") + "\n";
    const CString contributors = m_modifiers.GetValueBreakdown(kModifierAttrition, scale);
    if (!contributors.IsEmpty())
        text += contributors + "\n";
    const CFixedPoint zero;
    if (terms.infrastructure * scale != zero)
        text += TermLine(Localised("ATTR_INFRA"), terms.infrastructure * scale);
    if (terms.weather * scale != zero)
        text += TermLine(Localised("ATTR_WEATHER"), terms.weather * scale);
    // A positive term also proves the terrain pointer is set, since a null terrain yields 0.
    if (terms.terrain * scale > zero)
        text += TermLine(GetTerrain()->GetLocalisedName(), terms.terrain * scale);
    const CFixedPoint bonus = AttritionBonusOf(subUnit.GetOwnerTag());
    if (bonus != zero)
        text += TermLine(Localised("ATTR_TECH"), bonus * CFixedPoint(100), "%");
    return text;
}
