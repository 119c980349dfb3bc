/*
 * Derives top-bar figures from a country's state, working on raw thousandths and in 64 bits where
 * a sum or product could outgrow an int.
 */
#include "source/country/countrytopbar.h"

#include <cstdint>

#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/strategicwarfare.h"
#include "source/modifiers/modifiertype.h"

namespace
{
// The ratio's cap, where it no longer tells the need.
constexpr int kCappedRatio = 2000;
} // namespace

CFixedPoint GetDailyDissent(const CCountry& country)
{
    const auto* goods = dynamic_cast<const CDistributeConsumerGoods*>(country.GetProductionDistributionAt(0));
    return goods ? goods->GetDissentChange(goods->GetPercentage()) : CFixedPoint();
}

CFixedPoint GetNationalUnityDrift(CCountry& country)
{
    CStrategicWarfare& warfare = country.GetStrategicWarfare();
    const std::int64_t sum = static_cast<std::int64_t>(warfare.GetBombingImpact().GetRaw()) +
                             warfare.GetAlliesImpact().GetRaw() + warfare.GetConvoyImpact().GetRaw() +
                             country.GetGlobalModifier().GetValue(kModifierNationalUnity).GetRaw();
    CFixedPoint drift;
    // A thirtieth of the sum: raw 600, or 0.6, gives raw 20, or 0.02. Raw sums between -30 and 30
    // truncate to zero.
    drift.SetRaw(static_cast<int>(sum * 1000 / 30000));
    return drift;
}

CFixedPoint GetOfficersNeeded(const CCountry& country)
{
    const int ratio = country.GetOfficerRatio().GetRaw();
    if (ratio <= 0 || ratio >= kCappedRatio)
        return CFixedPoint();
    CFixedPoint needed;
    // Officers of 500 at a ratio of 1.25 give 500000 * 1000 / 1250 = 400000 raw, so 400 are
    // needed.
    needed.SetRaw(static_cast<int>(static_cast<std::int64_t>(country.GetOfficers().GetRaw()) * 1000 / ratio));
    return needed;
}
