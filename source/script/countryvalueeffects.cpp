/*
 * Changes a country's or province's numeric holdings, such as goods, unity, manpower and dissent,
 * and describes each change. Execution looks up the target from the scope and does nothing when it
 * is missing. Amounts are in thousandths, either as raw integers or as fixed-point values. Some
 * results are bounded here before they are stored, while war exhaustion and neutrality are handed
 * to the country as changes. Descriptions mostly choose a text key by the sign of the amount and
 * fill in its variables.
 */
#include "source/script/countryvalueeffects.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/goodspool.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/script/eventscope.h"
#include "source/units/subunit.h"

namespace
{

constexpr int kScale = 1000;
constexpr std::int64_t kLeastUnity = 1 * kScale;
constexpr std::int64_t kMostUnity = 100 * kScale;

// A sum that stops at 0 below and at the largest value above.
CFixedPoint AddAtLeastZero(CFixedPoint base, CFixedPoint amount)
{
    // The sum is taken in 64 bits, so it can't overflow before it is bounded. A raw base of 300
    // and an amount of -500 give 0, not -200.
    return CFixedPoint::FromRawSaturated(std::max<std::int64_t>(std::int64_t{base.GetRaw()} + amount.GetRaw(), 0));
}

CInternationalizedText GetEffectKeyText(const CString& key)
{
    return GetText(CSourceLocation(__FILE__, __LINE__), key);
}

CString Render(CInternationalizedText& text)
{
    return text.GetString(GetSettings()->GetGuiBlock());
}

// The unity change of an amount: scaled by the unity effect modifier of a
// country, in 64 bits cut towards zero.
std::int64_t ScaleUnity(int amount, const CCountry* country)
{
    // The modifier is a raw share added to 1: an amount of 5000 with a modifier of 100 gives 5000
    // * 1100 / 1000 = 5500. Without a country the amount stays unscaled.
    const std::int64_t modifier = country ? country->GetGlobalModifier().GetValue(kModifierNationalUnityEffect).GetRaw() : 0;
    return std::int64_t{amount} * (kScale + modifier) / kScale;
}

} // namespace

// A province in the scope takes precedence over the country. For a province, supplies and money go
// to its pool, while other goods change its maximum production. The result is null when the scope
// has neither.
CGoodsPool* CGoodsPoolEffect::FindPool(CProvince* province, const CEventScope& scope) const
{
    if (province)
        return m_category == kGoodsSupplies || m_category == kGoodsMoney ? &province->GetPool()
                                                                          : &province->GetMaxProducing();
    CCountry* country = CountryOf(scope.GetOwnCountry());
    return country ? country->GetPool() : nullptr;
}

void CGoodsPoolEffect::Execute(CEventScope& scope, int)
{
    CFixedPoint amount;
    // The value is already in thousandths, so it is set as raw; 2500 adds 2.5 units.
    amount.SetRaw(m_value);
    if (CGoodsPool* pool = FindPool(FindScopeProvince(scope.GetProvince()), scope))
        pool->Add(m_category, amount);
}

CString CGoodsPoolEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // The key is put together from sign, target and stem: a positive metal value in a province
    // scope gives "ADD_PROVINCE_METAL_EFFECT". Each stem therefore needs a text for every such
    // combination. Zero takes the "REMOVE_" form.
    const CString key = CString(m_value > 0 ? "ADD_" : "REMOVE_") + (province ? "PROVINCE_" : "") + m_keyStem + "_EFFECT";
    CInternationalizedText text = GetEffectKeyText(key);
    // Whole units only: 2500 is shown as 2.
    text.AddInt("VALUE", m_value / kScale);
    if (province)
        text.AddString("PROVINCE", province->GetName());
    return Render(text);
}

// The category picks the goods to change and the stem names them in text keys, so the two must
// agree.
COilPoolEffect::COilPoolEffect() : CGoodsPoolEffect(kGoodsCrudeOil, "CRUDE_OIL") {}
CMetalPoolEffect::CMetalPoolEffect() : CGoodsPoolEffect(kGoodsMetal, "METAL") {}
CEnergyPoolEffect::CEnergyPoolEffect() : CGoodsPoolEffect(kGoodsEnergy, "ENERGY") {}
CRareMaterialsPoolEffect::CRareMaterialsPoolEffect() : CGoodsPoolEffect(kGoodsRareMaterials, "RARE_MATERIALS") {}
CSuppliesPoolEffect::CSuppliesPoolEffect() : CGoodsPoolEffect(kGoodsSupplies, "SUPPLIES") {}
CMoneyPoolEffect::CMoneyPoolEffect() : CGoodsPoolEffect(kGoodsMoney, "MONEY") {}

void CNationalUnityEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    // Zero leaves early because the bounding below would otherwise still move a unity lying
    // outside 1 to 100.
    if (!country || m_value == 0)
        return;
    const std::int64_t unity = country->GetNationalUnity().GetRaw() + ScaleUnity(m_value, country);
    // Unity is kept from 1 to 100: 98000 plus a scaled 5500 makes 103500, which is stored as
    // 100000.
    country->SetNationalUnity(CFixedPoint::FromRawSaturated(std::max(std::min(unity, kMostUnity), kLeastUnity)));
}

CString CNationalUnityEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    // Scaled as in Execute, so the text shows the change after the modifier but before the bounds:
    // 5500 reads as 5 even when unity has less room left.
    const std::int64_t scaled = ScaleUnity(m_value, CountryOf(scope.GetOwnCountry()));
    CInternationalizedText text = GetEffectKeyText(scaled > 0 ? "ADD_UNITY_EFFECT" : "REMOVE_UNITY_EFFECT");
    text.AddInt("VALUE", static_cast<int>(scaled / kScale));
    return Render(text);
}

void CManpowerEffect::Execute(CEventScope& scope, int)
{
    if (CCountry* country = CountryOf(scope.GetOwnCountry()))
        country->SetManpower(AddAtLeastZero(country->GetManpower(), m_value));
}

CString CManpowerEffect::GetDescription(CEventScope&, const CString&, int)
{
    const bool gain = m_value >= CFixedPoint();
    CInternationalizedText text = GetEffectKeyText(gain ? "ADD_MANPOWER_EFFECT" : "REMOVE_MANPOWER_EFFECT");
    // The key already tells gain from loss, so the amount is shown without its sign.
    const CString strength = FormatStrengthText(gain ? m_value : m_value.Negate());
    text.AddString("VALUE", CString(gain ? kColourGood : kColourBad) + strength + kColourEnd);
    return Render(text);
}

void CChangeManpowerEffect::Execute(CEventScope& scope, int)
{
    // Acts on the scope's province alone; a scope with only a country changes nothing.
    if (CProvince* province = FindScopeProvince(scope.GetProvince()))
        province->SetManpower(AddAtLeastZero(province->GetManpower(), m_value), true);
}

CString CChangeManpowerEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    // Zero has a sign of its own for the colour, yet counts with the gains in the flag passed on
    // below.
    const int sign = m_value > CFixedPoint() ? 1 : (m_value < CFixedPoint() ? -1 : 0);
    CInternationalizedText text = GetEffectKeyText("PROV_MANPOWER");
    text.AddString("VALUE", CString(GetSignColour(sign, true)) + FormatStrengthText(m_value) + kColourEnd);
    return RenderValueText(text, scope, sign >= 0);
}

void CWarexhaustionEffect::Execute(CEventScope& scope, int)
{
    if (CCountry* country = CountryOf(scope.GetOwnCountry()))
        country->ChangeWarExhaustion(m_value);
}

CString CWarexhaustionEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    return GetValueDescription(scope, "WAREXHAUSTION_EFFECT");
}

void CNeutralityEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    // A zero amount makes no call at all, so whatever ChangeNeutrality does besides adding is not
    // set off.
    if (!country || m_value == CFixedPoint())
        return;
    country->ChangeNeutrality(m_value, true);
}

CString CNeutralityEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText text =
        GetEffectKeyText(m_value >= CFixedPoint() ? "ADD_NEUTRALITY_EFFECT" : "REMOVE_NEUTRALITY_EFFECT");
    text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
    text.AddString("VALUE", CString::FromFixedPoint(m_value));
    return Render(text);
}

void CDissentEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    // Dissent has a floor of 0 but no upper bound here beyond the largest value the type holds.
    if (country && m_value != CFixedPoint())
        country->SetDissent(AddAtLeastZero(country->GetDissent(), m_value));
}

CString CDissentEffect::GetDescription(CEventScope&, const CString&, int)
{
    const bool gain = m_value >= CFixedPoint();
    CInternationalizedText text = GetEffectKeyText(gain ? "ADD_DISSENT_EFFECT" : "REMOVE_DISSENT_EFFECT");
    // A loss is negated for display: -2.5 takes the "REMOVE" key and shows 2.5.
    text.AddString("VALUE", CString::FromFixedPoint(gain ? m_value : m_value.Negate()));
    return Render(text);
}
