/*
 * Conditions that compare a country's sub-units or divisions with a number, or look through the
 * units standing in the scope's province. Each test resolves its country or province from the
 * event scope first and is false when that lookup fails. The province questions share one walk
 * over the units and leave the test of a single unit to the derived class. The description
 * functions choose between a plain and a negated text key and fill in names from the same scope.
 */
#include "source/script/unittriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"
#include "source/ai/aistrategy.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

CProvince* ScopeProvince(const CEventScope& scope)
{
    return FindScopeProvince(scope.GetProvince());
}

bool HasUnitOf(const CProvince& province, const CCountryTag& country)
{
    // Compares owner tags only and stops at the first match, so the number and kind of the units
    // do not matter.
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetOwner() == country)
            return true;
    }
    return false;
}

CString Highlighted(const CString& text)
{
    return CString(kColourNeutral) + text + kColourEnd;
}

CString ProvinceName(const CEventScope& scope)
{
    const CProvince* province = ScopeProvince(scope);
    return NameOrEmpty(province);
}

CString Render(CInternationalizedText& text)
{
    return text.GetString(GetSettings()->GetGuiBlock());
}

CInternationalizedText KeyText(bool negated, const char* key, const char* negatedKey)
{
    return GetText(CSourceLocation(__FILE__, __LINE__), negated ? negatedKey : key);
}

} // namespace

CFixedPoint CSubUnitTrigger::GetAmount(const CCountryTag& tag) const
{
    const CCountry* country = CountryOf(tag);
    // A tag without a country counts as zero, so callers that must tell the two apart have to
    // check the country themselves.
    return country ? country->GetSubUnitTotal(m_type) : CFixedPoint();
}

CCountryTag CSubUnitTrigger::GetOtherCountry(const CEventScope& scope) const
{
    // Meant for use only after one of the two words was read; for a plain number it would return
    // the FROM country.
    return IsThisValue() ? scope.GetCountry() : scope.GetFromCountry();
}

CFixedPoint CSubUnitTrigger::GetThreshold(const CEventScope& scope) const
{
    // The other country's amount is cut to whole units: 3.7 is raw 3700, and 3700 / 1000 gives 3,
    // so a country with 3.2 passes. If the other country does not exist the threshold is 0.
    if (IsThisValue() || IsFromValue())
        return CFixedPoint(GetAmount(GetOtherCountry(scope)).GetRaw() / CFixedPoint::GetScale());
    return CFixedPoint(m_value);
}

bool CSubUnitTrigger::IsTrue(CEventScope& scope)
{
    // The country is checked separately because a missing one has the amount 0, which would pass a
    // threshold of 0.
    return CountryOf(scope.GetOwnCountry()) && GetAmount(scope.GetOwnCountry()) >= GetThreshold(scope);
}

CString CSubUnitTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CSourceLocation location(__FILE__, __LINE__);
    // For "this" and "from" the text names the country compared with, since m_value is only 0
    // there.
    const CString amount = IsThisValue() || IsFromValue() ? GetOtherCountry(scope).GetName() : CString::FromInt(m_value);
    return GetLocalisedText(location, negated ? "HAVE_LESS" : "HAVE_MORE") + " " + Highlighted(m_type.GetName()) + " " +
           GetLocalisedText(location, "THAN") + Highlighted(amount) + "\n";
}

void CSubUnitTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int)
{
    // There is no goal for a negated condition, for the strategy of another country, or for a
    // condition that already holds.
    if (negated || !(strategy->GetTag() == scope.GetOwnCountry()) || IsTrue(scope))
        return;
    // The threshold is always whole, so the division only removes the scale: raw 3000 asks for 3.
    strategy->AddSubUnit(m_type, GetThreshold(scope).GetRaw() / CFixedPoint::GetScale());
}

bool CAmountOfDivisionsTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // A value of 0 still needs an existing country.
    return country && country->GetUnitTotals().GetDivisions() >= m_value;
}

CString CAmountOfDivisionsTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text =
        KeyText(negated, "AMOUNT_OF_DIVISIONS_IS_ATLEAST_TRIGGER", "AMOUNT_OF_DIVISIONS_IS_NOT_TRIGGER");
    text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
    text.AddInt("VALUE", m_value);
    return Render(text);
}

CCountryTag CUnitsInProvinceTrigger::GetCountry(const CEventScope& scope) const
{
    return IsFromValue() ? scope.GetFromCountry() : scope.GetCountry();
}

bool CUnitsInProvinceTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = ScopeProvince(scope);
    if (!province)
        return false;
    // Has to come before the count: these words leave m_value at 0, and any province, even an
    // empty one, has at least 0 units.
    if (IsThisValue() || IsFromValue())
        return HasUnitOf(*province, GetCountry(scope));
    return province->GetUnits().GetSize() >= m_value;
}

CString CUnitsInProvinceTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    // The same split as in IsTrue: a country's presence has its own pair of keys, and the number
    // appears only in the other form.
    if (IsThisValue() || IsFromValue()) {
        CInternationalizedText text = KeyText(negated, "HAVE_UNITS_IN", "HAVE_NO_UNITS_IN");
        text.AddString("PROVINCE", Highlighted(ProvinceName(scope)));
        text.AddString("COUNTRY", Highlighted(GetCountry(scope).GetName()));
        return Render(text) + kColourEnd + "\n";
    }
    CInternationalizedText text = KeyText(negated, "HAVE_MORE_UNITS_IN_THAN", "HAVE_LESS_UNITS_IN_THAN");
    text.AddString("PROVINCE", Highlighted(ProvinceName(scope)));
    return Render(text) + Highlighted(CString::FromInt(m_value)) + "\n";
}

bool CCountryUnitsInProvinceTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = ScopeProvince(scope);
    // Uses the direct tag, so "this" is not replaced by the owner of a province when the THIS
    // scope has no country.
    return province && HasUnitOf(*province, GetDirectTag(scope));
}

CString CCountryUnitsInProvinceTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text =
        KeyText(negated, "COUNTRY_HAS_UNITS_IN_PROVINCE_TRIGGER", "COUNTRY_HAS_NO_UNITS_IN_PROVINCE_TRIGGER");
    text.AddString("COUNTRY", GetDirectTag(scope).GetName());
    text.AddString("PROVINCE", ProvinceName(scope));
    return Render(text);
}

bool CProvinceUnitsQuestion::IsTrue(CEventScope& scope)
{
    const CProvince* province = ScopeProvince(scope);
    // Without a province the condition fails for "no" as well as "yes". A province without units
    // is different: its answer is false, so "no" holds.
    if (!province)
        return false;
    bool answer = false;
    // Stops at the first unit that counts, as one is enough for a yes.
    for (const auto* node = province->GetUnits().GetHead(); node && !answer; node = node->next)
        answer = Counts(*node->value, *province);
    return answer == m_value;
}

// The "no" key when the negation equals the value, as for the other yes/no
// conditions.
CString CProvinceUnitsQuestion::GetDescription(CEventScope&, bool negated, int)
{
    // For the value yes, the plain condition takes m_key and the negated one m_notKey. For no it
    // is the reverse, so a negated "no" reads as the positive text.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), negated == m_value ? m_notKey : m_key) + "\n";
}

bool CUnitInBattleTrigger::Counts(const CUnit& unit, const CProvince& province) const
{
    // A fight that involves only units of other owners does not count, even in this province.
    return unit.IsInCombat() && unit.GetOwner() == province.GetOwner();
}

bool CUnitHasLeaderTrigger::Counts(const CUnit& unit, const CProvince&) const
{
    return unit.HasLeader();
}
