#include "source/economy/distributeproduction.h"

#include <algorithm>

#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/map/province.h"

namespace {

const CFixedPoint kOne(1);

} // namespace

void CDistributeProduction::DailyUpdate(CFixedPoint amount, bool priming)
{
    CCountry& country = *GetCountry();
    m_usedToday = CFixedPoint();
    CFixedPoint available = GetShare(amount);
    // A copy, so that items leave the queue while it is walked.
    const CList<CConstruction*> queue = country.GetProductionQueue();
    for (const auto* node = queue.GetHead(); node; node = node->next) {
        CConstruction& item = *node->value;
        const CProvince* location = item.GetLocation();
        // A loaded game primes with the queue as saved: the item goes at the
        // next day's step, as in the game that never stopped.
        if (location && location->GetController() != country.GetCountryTag()) {
            if (!priming)
                country.RemoveFromProductionQueue(&item);
            continue;
        }
        if (available > CFixedPoint()) {
            if (Fund(item, available))
                country.RemoveFromProductionQueue(&item);
        } else if (!priming) {
            item.AddProgress(CFixedPoint());
        }
    }
    RecountNeed();
}

bool CDistributeProduction::Fund(CConstruction& item, CFixedPoint& available)
{
    CCountry& country = *GetCountry();
    const CFixedPoint cost = item.GetCost();
    const CFixedPoint share = cost <= CFixedPoint() ? kOne : std::min(available / cost, kOne);
    const CFixedPoint paid = share * cost;
    m_usedToday = m_usedToday + paid;
    if (country.CanRunIndustry(paid)) {
        country.SpendIC(paid);
        available = available - cost;
        item.AddProgress(share);
    }
    return (item.GetProgress() >= item.GetDuration() || IsInstantConstructionOn()) && item.Complete();
}

void CDistributeProduction::RecountNeed()
{
    m_need = GetCountry()->GetUsedIC();
}
