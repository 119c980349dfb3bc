#include "source/economy/distributionsetting.h"

#include <algorithm>
#include <cstdint>

#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/modifiers/modifiertype.h"

namespace
{

constexpr int kEconomyLeadershipToDiplomacy = 1;
constexpr int kEconomyConsumerGoodsDissentMod = 2;
constexpr int kEconomyIcToMoney = 3;
constexpr int kEconomyIcToSupplies = 5;
constexpr int kEconomyLeadershipToOfficers = 12;

CFixedPoint Hundredth()
{
    CFixedPoint hundredth;
    hundredth.SetRaw(10);
    return hundredth;
}

CFixedPoint EconomyDefine(int index)
{
    return GetDefines()->GetEconomy(index);
}

CFixedPoint Modifier(const CCountry& country, int type)
{
    return country.GetGlobalModifier().GetValue(type);
}

CFixedPoint AtLeastZero(CFixedPoint value)
{
    return std::max(value, CFixedPoint());
}

} // namespace

CFixedPoint CDistributionSetting::GetShare(CFixedPoint amount) const
{
    return m_percentage * amount * Hundredth();
}

CArray<CFixedPoint> NormaliseDistribution(const CArray<CFixedPoint>& values)
{
    CFixedPoint sum;
    for (CFixedPoint value : values)
        sum += value;
    const CFixedPoint scale = sum / CFixedPoint(100);
    CArray<CFixedPoint> normalised;
    for (CFixedPoint value : values)
        normalised.Add(value / scale);
    return normalised;
}

bool FitsDistribution(const CArray<CDistributionSetting*>& sliders, const CArray<CFixedPoint>& values)
{
    if (values.GetSize() != sliders.GetSize())
        return false;
    if (!std::all_of(values.begin(), values.end(),
                     [](CFixedPoint value) { return value >= CFixedPoint() && value <= CFixedPoint(100); }))
        return false;
    // The shares are of one whole: at most 100, a thousandth per slider
    // above for the rounding of normalised values.
    std::int64_t total = 0;
    for (const CFixedPoint value : values)
        total += value.GetRaw();
    return total <= CFixedPoint(100).GetRaw() + values.GetSize();
}

bool SetDistribution(const CArray<CDistributionSetting*>& sliders, const CArray<CFixedPoint>& values)
{
    if (!FitsDistribution(sliders, values))
        return false;
    for (int index = 0; index < sliders.GetSize(); ++index)
        sliders.GetAt(index)->SetPercentage(values.GetAt(index));
    return true;
}

void CDistributeNCO::DailyUpdate(CFixedPoint amount, bool)
{
    CCountry& country = *GetCountry();
    const CFixedPoint officers = GetShare(amount) * EconomyDefine(kEconomyLeadershipToOfficers) *
                                 (CFixedPoint(1) + Modifier(country, kModifierOfficerRecruitment));
    country.AddOfficers(officers);
}

void CDistributeDiplomacy::DailyUpdate(CFixedPoint amount, bool)
{
    GetCountry()->ChangeDiplomaticInfluence(GetShare(amount) * EconomyDefine(kEconomyLeadershipToDiplomacy));
}

CFixedPoint CDistributeConsumerGoods::GetNeeded() const
{
    const CCountry& country = *GetCountry();
    const CFixedPoint share = AtLeastZero(country.GetConsumerGoodsDemand() +
                                          Modifier(country, kModifierDissent) /
                                              EconomyDefine(kEconomyConsumerGoodsDissentMod));
    return share * CFixedPoint(country.GetTotalIC());
}

CFixedPoint CDistributeConsumerGoods::GetMoney(CFixedPoint percentage, CFixedPoint amount) const
{
    CFixedPoint money = percentage * amount;
    money = AtLeastZero(money - GetNeeded() / Hundredth());
    money = money * EconomyDefine(kEconomyIcToMoney);
    money = money * Hundredth();
    return money * (CFixedPoint(1) + Modifier(*GetCountry(), kModifierGlobalMoney));
}

CFixedPoint CDistributeConsumerGoods::GetDissentChange(CFixedPoint percentage) const
{
    const CCountry& country = *GetCountry();
    const CFixedPoint gap = percentage * Hundredth() - country.GetConsumerGoodsDemand();
    return gap * EconomyDefine(kEconomyConsumerGoodsDissentMod).Negate() + Modifier(country, kModifierDissent);
}

void CDistributeConsumerGoods::DailyUpdate(CFixedPoint amount, bool priming)
{
    CCountry& country = *GetCountry();
    country.AddProducedGoods(kGoodsMoney, GetMoney(GetPercentage(), amount));
    country.SpendIC(GetShare(amount));
    if (priming)
        return;
    // The null tag never carries dissent.
    const bool nullTag = country.GetCountryTag().GetIndex() == 0;
    country.SetDissent(nullTag ? CFixedPoint() : country.GetDissent() + GetDissentChange(GetPercentage()));
}

CFixedPoint CDistributeSupply::GetSupplies(CFixedPoint percentage, CFixedPoint amount) const
{
    const CCountry& country = *GetCountry();
    CFixedPoint supplies = percentage * amount;
    supplies = supplies * EconomyDefine(kEconomyIcToSupplies);
    supplies = supplies * (CFixedPoint(1) + Modifier(country, kModifierGlobalSupplies) +
                           country.GetTechnologyStatus().GetIcToSupplies());
    return supplies * Hundredth();
}

void CDistributeSupply::DailyUpdate(CFixedPoint amount, bool)
{
    CCountry& country = *GetCountry();
    country.AddProducedGoods(kGoodsSupplies, GetSupplies(GetPercentage(), amount));
    country.SpendIC(GetShare(amount));
}
