/*
 * Runs a country's day in goods. Provinces fill the stock pool, a subject passes its surplus to
 * its master, debts are repaid, and industry is then sized and its conversions made from what is
 * left. The pool holds the stocks while the ledgers record what moved and why, so a step that
 * moves goods usually writes both. GetDailyBalance is worked out from the ledgers alone and never
 * looks at the pool.
 */
#include <algorithm>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"

namespace
{

// Fuel is not listed, so it is neither gathered from provinces nor sent to a master; it enters the
// pool here through RefineOil.
constexpr int kTradeGoods[] = {kGoodsMoney, kGoodsCrudeOil, kGoodsMetal, kGoodsEnergy, kGoodsRareMaterials};
// A subject keeps this much of each tradeable goods; the rest goes to its master.
const CFixedPoint kSubjectKeeps(2000);
// Refining stops while the fuel stock is above this.
const CFixedPoint kFuelStockLimit = CFixedPoint::FromRawSaturated(98999999);
const CFixedPoint kOne(1);

// Zero when the base modifier is not found, so callers simply add nothing.
CFixedPoint BaseValue(int type)
{
    const CStaticModifier* base = GetStaticModifierDataBase().GetNamed(kStaticModifierBaseValues);
    return base ? base->GetValue(type) : CFixedPoint();
}

} // namespace

CFixedPoint CCountry::GetDailyIncome(int goods) const
{
    CFixedPoint income = m_ledgers[kLedgerHome].Get(goods) + m_ledgers[kLedgerPuppetFrom].Get(goods) +
                         m_ledgers[kLedgerTradedFor].Get(goods) + m_ledgers[kLedgerConvertedTo].Get(goods) +
                         m_ledgers[kLedgerIncomingDebt].Get(goods) + m_ledgers[kLedgerFromExiles].Get(goods);
    // Convoyed-in amounts count only for goods numbered from kGoodsMoney upward.
    if (goods >= kGoodsMoney)
        income += m_ledgers[kLedgerConvoyedIn].Get(goods);
    return income;
}

// What was sent to the master is booked as a negative amount.
CFixedPoint CCountry::GetDailyExpense(int goods) const
{
    // Subtracting the negative booking turns it into an expense: 300 sent is stored as -300 and
    // adds 300 here.
    return m_ledgers[kLedgerTradedAway].Get(goods) - m_ledgers[kLedgerPuppetTo].Get(goods) +
           m_ledgers[kLedgerRepaidDebt].Get(goods) + m_ledgers[kLedgerConvoyedOut].Get(goods) +
           m_ledgers[kLedgerConvertedFrom].Get(goods) + m_ledgers[kLedgerUsage].Get(goods);
}

CFixedPoint CCountry::GetDailyBalance(int goods) const
{
    return GetDailyIncome(goods) - GetDailyExpense(goods);
}

void CCountry::UpdateGoodsAndIndustry()
{
    // Collection comes first so that today's output can feed today's industry. Refining comes last
    // because UpdateIndustry empties the conversion ledgers and sets the m_maxIc that RefineOil
    // reads.
    CollectResources();
    UpdateTrade();
    UpdateIndustry(true);
    RefineOil();
}

// Without resources only the capacity is worked out: the pool stays untouched and m_totalIc is not
// limited by stocks. Either way the conversion ledgers are emptied, so a call after RefineOil
// drops the bookings of that refining.
void CCountry::UpdateIndustry(bool withResources)
{
    m_ledgers[kLedgerConvertedFrom].Clear();
    m_ledgers[kLedgerConvertedTo].Clear();
    m_ledgers[kLedgerUsedIndustry].Clear();
    CFixedPoint sum = BaseValue(kModifierIc);
    for (const auto* node = m_controlledProvinces.GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (!province)
            continue;
        const CFixedPoint ic =
            province->GetModifierTotal(kModifierIc) * (kOne + province->GetModifierTotal(kModifierLocalIc));
        // A province whose modifiers push it below zero is left out instead of lowering the
        // national sum.
        if (ic > CFixedPoint())
            sum += ic;
    }
    // Fractions are dropped before the national factor and again after it: a sum of 10.9 with a
    // factor of 1.25 gives 10, then 12.5, then 12, not 13.
    m_maxIc = sum.GetTruncated();
    const CFixedPoint factor =
        kOne + m_globalModifier.GetValue(kModifierGlobalIc) + m_technology->GetValue(kTechIcModifier);
    m_totalIc = std::max((CFixedPoint(m_maxIc) * factor).GetTruncated(), 1);
    // Must run before stocks limit m_totalIc, since it reserves energy for the full capacity.
    if (withResources)
        ConvertEnergyToOil();
    const CFixedPoint ic(m_totalIc);
    // Each IC needs 1 metal, 2 energy and half a rare material, so 20 IC book 20, 40 and 10. This
    // is the need at full capacity, booked before the cap below, and nothing leaves the pool here.
    m_ledgers[kLedgerUsedIndustry].Set(kGoodsMetal, ic);
    m_ledgers[kLedgerUsedIndustry].Set(kGoodsEnergy, ic * CFixedPoint(2));
    m_ledgers[kLedgerUsedIndustry].Set(kGoodsRareMaterials, ic / CFixedPoint(2));
    // The floor of 1 above does not hold here: with one input missing, m_totalIc falls to 0.
    if (withResources)
        m_totalIc = std::min(m_totalIc, GetRunnableIndustry().GetTruncated());
}

// Turns spare energy into crude oil when oil runs shorter than energy; never
// the energy that the day's industry needs.
void CCountry::ConvertEnergyToOil()
{
    CGoodsPool& pool = *GetPool();
    const CFixedPoint ic(m_totalIc);
    const CFixedPoint spareEnergy = pool.Get(kGoodsEnergy) - ic * CFixedPoint(2);
    const CFixedPoint rate = std::max(ic / CFixedPoint(10), kOne);
    const CFixedPoint energyBalance = GetDailyBalance(kGoodsEnergy);
    const CFixedPoint oilBalance = GetDailyBalance(kGoodsCrudeOil);
    const CFixedPoint yield = CFixedPoint(0.1) + m_technology->GetValue(kTechEnergyToOilConversion);
    // Solves for the energy that leaves twice as much energy as oil, counting stocks and daily
    // balances. With 1000 energy, 200 oil and a yield of 0.1 it is 600 / 1.2 = 500, which leaves
    // 500 energy and 250 oil.
    const CFixedPoint surplus = (energyBalance + pool.Get(kGoodsEnergy) - CFixedPoint(2) * pool.Get(kGoodsCrudeOil) -
                                 CFixedPoint(2) * oilBalance) /
                                (kOne + CFixedPoint(2) * yield);
    // The yield test also guards the division by yield below.
    if (surplus <= CFixedPoint() || yield <= CFixedPoint())
        return;
    // Up to a yield of 1 this allows about rate oil a day: 50 IC give a rate of 5, so at a yield
    // of 0.1 up to 50 energy becomes 5 oil.
    const CFixedPoint perDay = std::max(kOne / yield, kOne) * rate;
    const CFixedPoint energy = std::min(std::min(surplus, perDay), spareEnergy);
    if (energy <= CFixedPoint())
        return;
    const CFixedPoint oil = energy * yield;
    // A tiny amount of energy can round to no oil, and would then be spent for nothing.
    if (oil <= CFixedPoint())
        return;
    pool.Add(kGoodsCrudeOil, oil);
    pool.Add(kGoodsEnergy, energy.Negate());
    m_ledgers[kLedgerConvertedFrom].Add(kGoodsEnergy, energy);
    m_ledgers[kLedgerConvertedTo].Add(kGoodsCrudeOil, oil);
}

// The scarcest input decides, by the same needs per IC as in UpdateIndustry: 30 metal, 50 energy
// and 20 rare materials run min(30, 25, 40) = 25 IC. A negative stock counts as none.
CFixedPoint CCountry::GetRunnableIndustry()
{
    const CGoodsPool& pool = *GetPool();
    const CFixedPoint runnable = std::min({pool.Get(kGoodsMetal), pool.Get(kGoodsEnergy) / CFixedPoint(2),
                                           pool.Get(kGoodsRareMaterials) * CFixedPoint(2)});
    return std::max(runnable, CFixedPoint());
}

bool CCountry::CanRunIndustry(CFixedPoint ic)
{
    return GetRunnableIndustry() >= ic;
}

void CCountry::RefineOil()
{
    CGoodsPool& pool = *GetPool();
    if (pool.Get(kGoodsFuel) > kFuelStockLimit)
        return;
    // Goes by m_maxIc, so national bonuses and shortages do not change the amount. The halving is
    // in whole numbers: 25 IC refine at most 12 oil.
    const CFixedPoint oil = std::min(CFixedPoint(m_maxIc / 2), pool.Get(kGoodsCrudeOil));
    pool.Add(kGoodsCrudeOil, oil.Negate());
    m_ledgers[kLedgerConvertedFrom].Add(kGoodsCrudeOil, oil);
    const CFixedPoint fuel = oil * (kOne + m_technology->GetValue(kTechRefineryEfficiency));
    pool.Add(kGoodsFuel, fuel);
    m_ledgers[kLedgerConvertedTo].Add(kGoodsFuel, fuel);
}

void CCountry::CollectResources()
{
    m_ledgers[kLedgerHome].Clear();
    CGoodsPool& pool = *GetPool();
    const CFixedPoint baseIc = BaseValue(kModifierIc);
    // Base IC brings its own inputs in the proportions UpdateIndustry asks for. They go straight
    // to the pool and are not booked as home income.
    pool.Add(kGoodsEnergy, baseIc * CFixedPoint(2));
    pool.Add(kGoodsMetal, baseIc);
    pool.Add(kGoodsRareMaterials, baseIc / CFixedPoint(2));
    const COwnerArea* capitalArea = GetCapitalArea();
    for (const auto* node = m_controlledProvinces.GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province)
            CollectOutputOf(*province, capitalArea);
    }
    // The master is served before the lenders, so once a surplus has been sent, debts are paid
    // from at most 2000 money.
    if (m_isSubject)
        SendSurplusToMaster();
    RepayDebts();
}

// A province cut off from the capital adds its day's output once to the
// first port of its area, where convoys can fetch it, or else keeps it.
void CCountry::CollectOutputOf(CProvince& province, const COwnerArea* capitalArea)
{
    const COwnerArea* area = province.GetOwnerArea();
    const CProvince* source = GetCurrentGameState().GetProvince(province.GetCapitalConnection());
    // Without a capital area no province counts as connected, and all output goes to ports or
    // stays where it was made.
    const bool connected = capitalArea && (area == capitalArea || (source && source->GetId() > 0 &&
                                                                   source->GetOwnerArea() == capitalArea));
    const int portId = area ? area->GetFirstNavalBaseId() : 0;
    CProvince* port = portId != 0 ? GetCurrentGameState().GetProvince(portId) : nullptr;
    CGoodsPool* target = connected ? GetPool() : (port ? &port->GetPool() : &province.GetPool());
    for (int goods : kTradeGoods) {
        const CFixedPoint output = province.GetResourceOutput(goods);
        target->Add(goods, output);
        // Output left in a port or province is not income yet.
        if (connected)
            m_ledgers[kLedgerHome].Add(goods, output);
    }
}

void CCountry::RepayDebts()
{
    CCurrentGameState& state = GetCurrentGameState();
    CGoodsPool& pool = *GetPool();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* lender = state.GetCountryByIndex(index);
        CDiplomacyStatus* relation = lender ? GetRelation(lender->GetCountryTag()) : nullptr;
        if (!relation || lender == this)
            continue;
        const CFixedPoint repay = relation->GetDailyRepay();
        if (repay <= CFixedPoint())
            continue;
        // A repayment that cannot be made is dropped, not postponed. Money equal to the instalment
        // is not enough: it must exceed it.
        if (m_atWar || pool.Get(kGoodsMoney) <= repay) {
            relation->ClearDailyRepay();
            continue;
        }
        pool.Add(kGoodsMoney, repay.Negate());
        lender->GetPool()->Add(kGoodsMoney, repay);
        m_ledgers[kLedgerRepaidDebt].Add(kGoodsMoney, repay);
        lender->m_ledgers[kLedgerIncomingDebt].Add(kGoodsMoney, repay);
    }
}

void CCountry::SendSurplusToMaster()
{
    // Cleared before the early returns, so that a subject with no route to its master shows
    // nothing sent.
    m_ledgers[kLedgerPuppetTo].Clear();
    CCountry* master = m_overlord.GetCountry();
    const COwnerArea* capitalArea = GetCapitalArea();
    if (!master || !master->Exists() || !capitalArea)
        return;
    // Goods leave through a neighbouring area held by the overlord. The master's capital area ends
    // the search at once; otherwise the last such neighbour that has a first province receives
    // them in that province's pool.
    CGoodsPool* link = nullptr;
    bool toMaster = false;
    for (const auto* node = capitalArea->GetNeighbours().GetHead(); node && !toMaster; node = node->next) {
        const COwnerArea* area = node->value.area;
        if (!(area->GetController() == m_overlord))
            continue;
        toMaster = area == master->GetCapitalArea();
        if (toMaster)
            link = master->GetPool();
        else if (CProvince* first = GetCurrentGameState().GetProvince(area->GetFirstProvinceId()))
            link = &first->GetPool();
    }
    if (!link)
        return;
    CGoodsPool& pool = *GetPool();
    for (int goods : kTradeGoods) {
        const CFixedPoint surplus = pool.Get(goods) - kSubjectKeeps;
        if (surplus <= CFixedPoint())
            continue;
        m_ledgers[kLedgerPuppetTo].Add(goods, surplus.Negate());
        pool.Add(goods, surplus.Negate());
        link->Add(goods, surplus);
        // Goods dropped short of the master's capital area are not booked as its income.
        if (toMaster)
            master->m_ledgers[kLedgerPuppetFrom].Add(goods, surplus);
    }
}

void CCountry::ClampPool()
{
    GetPool()->ClampAll(CFixedPoint(999999));
}
