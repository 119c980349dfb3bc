/*
 * Turns slider percentages into shares of a country's industry and leadership, and books the goods
 * and points that a day earns or spends. The percentages are set first; ShareSliders then hands
 * both slider sets the day's totals, and GetAvailableIC compares the resulting parts with what the
 * sliders need. Goods change in the pool and in a ledger together, while the plain counters stop
 * at zero.
 */
#include <algorithm>
#include <utility>

#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/goodspool.h"
#include "source/modifiers/modifiertype.h"

namespace
{

constexpr int kConsumerGoodsSlider = 0;
constexpr int kProductionSlider = 1;
constexpr int kReinforcementSlider = 3;
constexpr int kUpgradeSlider = 4;

void UpdateAll(const CArray<CDistributionSetting*>& sliders, CFixedPoint amount, bool priming)
{
    for (CDistributionSetting* slider : sliders)
        slider->DailyUpdate(amount, priming);
}

} // namespace

bool CCountry::SetProductionDistribution(const CArray<CFixedPoint>& values)
{
    return SetDistribution(m_distribution, values);
}

bool CCountry::SetLeadershipDistribution(const CArray<CFixedPoint>& values)
{
    return SetDistribution(m_leadership, values);
}

void CCountry::ShareSliders()
{
    UpdateAll(m_distribution, CFixedPoint(m_totalIc), false);
    UpdateAll(m_leadership, m_totalLeadership, false);
}

int CCountry::GetAvailableIC() const
{
    CFixedPoint unspent;
    // Each surplus is floored at zero on its own, so a shortage on one slider doesn't eat
    // another's surplus: parts 10, 5 and 3 against needs 6, 8 and 1 leave 4 + 0 + 2 = 6. The
    // fraction is dropped only from the sum.
    for (int index : {kProductionSlider, kReinforcementSlider, kUpgradeSlider})
        unspent += std::max(GetICPart(index) - m_distribution.GetAt(index)->GetNeeded(), CFixedPoint());
    return unspent.GetTruncated();
}

void CCountry::PrimeSliders(bool newGame)
{
    // Without newGame the percentages stay as they are and only the priming update runs.
    if (newGame) {
        const CFixedPoint consumerGoods = GetConsumerGoodsDemand() * CFixedPoint(100);
        // A demand of 0.2 puts 20 percent on consumer goods and splits the other 80 evenly.
        const CFixedPoint rest = (CFixedPoint(100) - consumerGoods) / CFixedPoint(kProductionSliderCount - 1);
        for (int index = 0; index < m_distribution.GetSize(); ++index)
            m_distribution.GetAt(index)->SetPercentage(index == kConsumerGoodsSlider ? consumerGoods : rest);
    }
    UpdateAll(m_distribution, CFixedPoint(), true);
    UpdateAll(m_leadership, CFixedPoint(), true);
}

CFixedPoint CCountry::GetConsumerGoodsDemand() const
{
    const int type = m_atWar ? kModifierWarConsumerGoodsDemand : kModifierPeaceConsumerGoodsDemand;
    const CFixedPoint demand = m_globalModifier.GetValue(type) + GetTroopConsumerGoodsDemand();
    // The upper bound keeps at least 1 percent for the other sliders when PrimeSliders divides the
    // rest.
    return std::clamp(demand, CFixedPoint(0.01f), CFixedPoint(0.99f));
}

void CCountry::SpendIC(CFixedPoint ic)
{
    // Spending 10 IC uses 20 energy, 10 metal and 5 rare materials.
    const std::pair<int, CFixedPoint> uses[] = {
        {kGoodsEnergy, ic * CFixedPoint(2)},
        {kGoodsMetal, ic},
        {kGoodsRareMaterials, ic * CFixedPoint(0.5f)},
    };
    CGoodsPool* pool = GetPool();
    for (const auto& [category, amount] : uses) {
        m_ledgers[kLedgerUsage].Add(category, amount);
        pool->Add(category, amount.Negate());
    }
}

void CCountry::AddProducedGoods(int category, CFixedPoint amount)
{
    m_ledgers[kLedgerHome].Add(category, amount);
    GetPool()->Add(category, amount);
}

void CCountry::SetDissent(CFixedPoint dissent)
{
    m_dissent = std::max(dissent, CFixedPoint());
}

void CCountry::AddOfficers(CFixedPoint delta)
{
    m_officers = std::max(m_officers + delta, CFixedPoint());
}

CFixedPoint CCountry::GetInfluenceUpkeep() const
{
    const CCountryDataBase& countries = GetCountryDataBase();
    int influenced = 0;
    for (int index = 0; index < countries.GetCount(); ++index) {
        const CCountry* other = countries.GetCountry(index);
        // The record is the other country's towards this one, not this country's own.
        const CDiplomacyStatus* status = other ? other->GetRelation(m_tag) : nullptr;
        if (status && status->IsBeingInfluenced())
            ++influenced;
    }
    return GetDefines()->GetDiplomacy(kDiplomacyInfluenceUpkeep) * CFixedPoint(influenced);
}

void CCountry::SetSpyPoints(CFixedPoint points)
{
    m_spies = std::max(points, CFixedPoint());
}

void CCountry::ChangeDiplomaticInfluence(CFixedPoint delta)
{
    m_diploInfluence = std::max(m_diploInfluence + delta, CFixedPoint());
}
