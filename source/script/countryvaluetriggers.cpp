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
#include "source/script/eventscope.h"

namespace
{

constexpr int kScale = 1000;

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
    const std::int64_t ceiling = country.GetMaxManpower().GetRaw();
    if (ceiling <= 0)
        return false;
    value = CFixedPoint::FromRawSaturated(std::int64_t{country.GetManpower().GetRaw()} * kScale / ceiling);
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
};

CString OneDecimal(CFixedPoint value)
{
    return CString::FromFixedPointDecimals(value, 1);
}

} // namespace

bool CCountryValueTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    CFixedPoint value;
    return country && m_keyword.read(*country, value) && value >= m_value;
}

CString CCountryValueTrigger::GetDescription(CEventScope&, bool negated, int)
{
    const CSourceLocation location(__FILE__, __LINE__);
    const char* key = negated ? m_keyword.negatedKey : m_keyword.key;
    if (m_keyword.shown == kShownAsTextVariable) {
        CInternationalizedText text = GetText(location, key);
        text.AddString("VALUE", CString::FromFixedPoint(m_value));
        return text.GetString(GetSettings()->GetGuiBlock());
    }
    CString shown = OneDecimal(m_value);
    if (m_keyword.shown == kShownShareAsPercent)
        shown = OneDecimal(CFixedPoint::FromRawSaturated(std::int64_t{m_value.GetRaw()} * 100));
    if (m_keyword.shown != kShownOneDecimal)
        shown += "%";
    return GetLocalisedText(location, key) + kColourNeutral + shown + kColourEnd + "\n";
}

CTrigger* MakeCountryValueTrigger(const char* className)
{
    for (const CCountryValueKeyword& keyword : kCountryValueKeywords) {
        if (std::strcmp(keyword.className, className) == 0)
            return new CCountryValueTrigger(keyword);
    }
    return nullptr;
}
