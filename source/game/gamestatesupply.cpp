#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/militarydefines.h"
#include "source/units/unit.h"

// Amounts of the two goods the network moves.
struct CSupplyPair
{
    CFixedPoint supplies;
    CFixedPoint fuel;

    bool IsNone() const { return supplies <= CFixedPoint() && fuel <= CFixedPoint(); }
};

namespace
{

// Every province with a source starts this far from it.
constexpr int kUnreachedDistance = 100000;
// A province this far from its source looks for a nearer one.
constexpr int kLongestSupplyDistance = 500;

CFixedPoint Positive(CFixedPoint value)
{
    return std::max(value, CFixedPoint());
}

// The country whose acting capital the province is; its stockpile lives in
// the province's pool.
CCountry* CapitalOwnerOf(const CProvince& province)
{
    CCountry* controller = province.GetController().GetCountry();
    return controller && controller->GetCapital() == province.GetId() ? controller : nullptr;
}

// How many steps the province's infrastructure makes of its step length:
// 1 above 0.5, 2 above 0.25, else 3.
int GetStepFactor(const CProvince& province)
{
    const int infrastructure = province.GetInfrastructure().GetRaw();
    return std::max(4000 - 4 * infrastructure, 1000) / 1000;
}

// The neighbours nearer the same source, in adjacency order.
template <typename TVisit>
void ForEachNearerNeighbour(const CGameState& state, CProvince& province, TVisit visit)
{
    if (!province.GetTemplate())
        return;
    for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies()) {
        CProvince* neighbour = state.GetProvince(adjacency.province);
        if (neighbour && neighbour->GetCapitalConnection() == province.GetCapitalConnection() &&
            neighbour->GetSupplyDistance() < province.GetSupplyDistance() && !visit(*neighbour))
            return;
    }
}

// The farther province's request of one good towards one nearer neighbour:
// capped by the neighbour's stock and infrastructure, and by yesterday's
// share when the neighbour could not pass on all that was asked of it.
CFixedPoint GetDrawCap(CProvince& neighbour, int goods, CFixedPoint request, CFixedPoint lastDrawnTest)
{
    const CFixedPoint infrastructure = neighbour.GetInfrastructure();
    CFixedPoint cap = std::min(neighbour.GetLastPool().Get(goods), infrastructure);
    const CFixedPoint lastDrawn = neighbour.GetLastDrawn().Get(goods);
    const CFixedPoint lastThroughput = neighbour.GetLastThroughput().Get(goods);
    if (lastDrawnTest > CFixedPoint() && lastThroughput > CFixedPoint() && lastThroughput < lastDrawn)
        cap = cap * std::min(request / lastDrawn, CFixedPoint(1));
    return std::min(cap, neighbour.GetPool().Get(goods));
}

} // namespace

void CCurrentGameState::BuildSupplyNetwork()
{
    for (int id = 0; id < GetNumProvinces(); ++id) {
        if (CProvince* province = GetProvince(id))
            province->RestoreOrUpdateCapitalConnection();
    }
    RecomputeSupplyDistances();
}

void CCurrentGameState::RecomputeSupplyDistances()
{
    m_supplyChanged = false;
    std::vector<std::array<int, 3>> flood = ReadSupplyFlood();
    if (flood == m_lastSupplyFlood)
        return;
    for (int id = 0; id < GetNumProvinces(); ++id) {
        if (CProvince* province = GetProvince(id))
            province->SetSupplyDistance(province->GetCapitalConnection() != 0 ? kUnreachedDistance : 0);
    }
    for (int id = 0; id < GetNumProvinces(); ++id) {
        const CProvince* province = GetProvince(id);
        if (province && province->GetCapitalConnection() == id)
            FloodSupplyDistance(id, id, 0);
    }
    for (int id = 0; id < GetNumProvinces(); ++id) {
        if (const CProvince* province = GetProvince(id))
            flood[static_cast<std::size_t>(id)][2] = province->GetSupplyDistance();
    }
    m_lastSupplyFlood = std::move(flood);
}

std::vector<std::array<int, 3>> CCurrentGameState::ReadSupplyFlood() const
{
    std::vector<std::array<int, 3>> flood(static_cast<std::size_t>(std::max(GetNumProvinces(), 0)), {-1, 0, 0});
    for (int id = 0; id < GetNumProvinces(); ++id) {
        if (const CProvince* province = GetProvince(id))
            flood[static_cast<std::size_t>(id)] = {province->GetCapitalConnection(), GetStepFactor(*province),
                                                   province->GetSupplyDistance()};
    }
    return flood;
}

// A first-in first-out relaxation: a province reached again by a shorter
// path is queued again.
void CCurrentGameState::FloodSupplyDistance(int source, int start, int distance)
{
    CProvince* first = GetProvince(start);
    if (!first)
        return;
    first->SetSupplyDistance(distance);
    std::deque<CProvince*> queue{first};
    while (!queue.empty()) {
        CProvince* province = queue.front();
        queue.pop_front();
        if (!province->GetTemplate())
            continue;
        for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
            CProvince* neighbour = GetProvince(adjacency.province);
            if (!neighbour || !neighbour->GetTemplate() || neighbour->GetCapitalConnection() != source)
                continue;
            const int candidate = province->GetSupplyDistance() +
                                  GetStepFactor(*neighbour) * neighbour->GetTemplate()->GetSizeClass();
            if (candidate < neighbour->GetSupplyDistance()) {
                neighbour->SetSupplyDistance(candidate);
                queue.push_back(neighbour);
            }
        }
    }
}

// Farthest first; equal distances keep the order of province ids on every
// machine.
void CCurrentGameState::SortProvinceOrder()
{
    m_provinceOrder.clear();
    for (int id = 0; id < GetNumProvinces(); ++id) {
        if (CProvince* province = GetProvince(id))
            m_provinceOrder.push_back(province);
    }
    std::stable_sort(m_provinceOrder.begin(), m_provinceOrder.end(), [](const CProvince* a, const CProvince* b) {
        return a->GetSupplyDistance() > b->GetSupplyDistance();
    });
    if (!m_provinceOrder.empty() && m_provinceOrder.front()->GetSupplyDistance() > kLongestSupplyDistance)
        m_provinceOrder.front()->UpdateCapitalConnection();
}

template <typename TStep>
void CCurrentGameState::ForEachUnit(TStep step)
{
    for (int index = 0; index < GetNumCountries(); ++index) {
        const CCountry* country = GetCountryByIndex(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
            if (!node->deleted)
                step(*node->value);
        }
    }
}

void CCurrentGameState::RegisterSupplyDemand()
{
    for (int id = 0; id < GetNumProvinces(); ++id) {
        if (CProvince* province = GetProvince(id))
            province->GetSupplyDemand().Reset();
    }
    ForEachUnit([](CUnit& unit) { unit.RegisterSupplyDemand(); });
}

void CCurrentGameState::UpdateAllSupplyLevels()
{
    ForEachUnit([](CUnit& unit) { unit.UpdateSupplyLevels(); });
}

void CCurrentGameState::DailySupplyFlow()
{
    const int days = GetSupplyPoolDays();
    for (CProvince* province : m_provinceOrder) {
        province->GetLastDrawn() = province->GetDrawn();
        province->GetLastThroughput() = province->GetThroughput();
        province->GetDrawn().Clear();
        province->GetThroughput().Clear();
    }
    for (CProvince* province : m_provinceOrder)
        RequestSupplies(*province, days);
    for (auto it = m_provinceOrder.rbegin(); it != m_provinceOrder.rend(); ++it)
        ReturnSurplus(**it, days);
    // Tomorrow's draws are capped by the stock the day's flow left.
    for (CProvince* province : m_provinceOrder)
        province->GetLastPool() = province->GetPool();
}

// A province asks its nearer neighbours for what its units lack, plus what
// farther provinces asked through it today; what they cannot give travels
// on as demand.
void CCurrentGameState::RequestSupplies(CProvince& province, int days)
{
    if (CapitalOwnerOf(province)) {
        province.GetLastPool() = province.GetPool();
        return;
    }
    const CFixedPoint overhead = province.GetSupplyTax();
    CSupplyPair need;
    province.GetSupplyNeed(need.supplies, need.fuel);
    CGoodsPool& pool = province.GetPool();
    const CFixedPoint shortSupplies = std::clamp(CFixedPoint(days) * need.supplies - pool.Get(kGoodsSupplies),
                                                 CFixedPoint(), Positive(need.supplies * CFixedPoint(2)));
    const CFixedPoint shortFuel = std::clamp(CFixedPoint(days) * need.fuel - pool.Get(kGoodsFuel), CFixedPoint(),
                                             Positive(need.fuel * CFixedPoint(2)));
    province.GetDrawn().Add(kGoodsSupplies, shortSupplies);
    province.GetDrawn().Add(kGoodsFuel, shortFuel);
    CSupplyPair request{province.GetDrawn().Get(kGoodsSupplies), province.GetDrawn().Get(kGoodsFuel)};
    if (request.IsNone())
        return;
    if (request.supplies > CFixedPoint())
        request.supplies += overhead;
    if (request.fuel > CFixedPoint())
        request.fuel += overhead;
    const int nearer = DrawFromNearer(province, request, overhead);
    if (nearer > 0)
        SpreadRequest(province, request, nearer);
    province.GetLastPool() = province.GetPool();
}

// The first pass: takes what the nearer neighbours can give, in order,
// until the request is met; answers how many neighbours it asked.
int CCurrentGameState::DrawFromNearer(CProvince& province, CSupplyPair& request, CFixedPoint overhead)
{
    int counted = 0;
    ForEachNearerNeighbour(*this, province, [&](CProvince& neighbour) {
        if (request.IsNone())
            return false;
        ++counted;
        const CFixedPoint takeSupplies =
            std::min(request.supplies, GetDrawCap(neighbour, kGoodsSupplies, request.supplies,
                                                  neighbour.GetLastDrawn().Get(kGoodsSupplies)));
        const CFixedPoint takeFuel = std::min(
            request.fuel, GetDrawCap(neighbour, kGoodsFuel, request.fuel, neighbour.GetDrawn().Get(kGoodsFuel)));
        TakeFrom(neighbour, province, kGoodsSupplies, request.supplies, takeSupplies, overhead);
        TakeFrom(neighbour, province, kGoodsFuel, request.fuel, takeFuel, overhead);
        return true;
    });
    return counted;
}

// The acting capital's country pays for every request made of its stock.
void CCurrentGameState::TakeFrom(CProvince& neighbour, CProvince& province, int goods, CFixedPoint& request,
                                 CFixedPoint take, CFixedPoint overhead)
{
    if (request <= CFixedPoint())
        return;
    if (CCountry* owner = CapitalOwnerOf(neighbour))
        owner->AddUsage(goods, request + overhead);
    if (take <= CFixedPoint())
        return;
    neighbour.GetDrawn().Add(goods, take);
    neighbour.GetThroughput().Add(goods, take);
    province.GetPool().Add(goods, Positive(take - overhead));
    neighbour.GetPool().Add(goods, take.Negate());
    request -= take;
}

// The second and third passes: the rest of the request becomes demand on
// the nearer neighbours, shared out evenly and then as infrastructure allows.
void CCurrentGameState::SpreadRequest(CProvince& province, CSupplyPair& request, int nearer)
{
    CSupplyPair share{request.supplies / CFixedPoint(nearer), request.fuel / CFixedPoint(nearer)};
    ForEachNearerNeighbour(*this, province, [&](CProvince& neighbour) {
        const CFixedPoint infrastructure = neighbour.GetInfrastructure();
        CGoodsPool& drawn = neighbour.GetDrawn();
        share.supplies = std::min(share.supplies, infrastructure - drawn.Get(kGoodsSupplies));
        share.fuel = std::min(share.fuel, infrastructure - drawn.Get(kGoodsFuel));
        drawn.Add(kGoodsSupplies, Positive(share.supplies));
        drawn.Add(kGoodsFuel, Positive(share.fuel));
        request.supplies -= share.supplies;
        request.fuel -= share.fuel;
        return true;
    });
    ForEachNearerNeighbour(*this, province, [&](CProvince& neighbour) {
        if (request.IsNone())
            return false;
        const CFixedPoint infrastructure = neighbour.GetInfrastructure();
        const CSupplyPair add{std::min(request.supplies, infrastructure), std::min(request.fuel, infrastructure)};
        neighbour.GetDrawn().Add(kGoodsSupplies, Positive(add.supplies));
        neighbour.GetDrawn().Add(kGoodsFuel, Positive(add.fuel));
        request.supplies -= add.supplies;
        request.fuel -= add.fuel;
        return true;
    });
}

// Stock beyond what was asked today and the province's own days of need
// goes one step back towards the source.
void CCurrentGameState::ReturnSurplus(CProvince& province, int days)
{
    CGoodsPool& pool = province.GetPool();
    const CGoodsPool& drawn = province.GetDrawn();
    if (province.GetSupplyDistance() == 0)
        return;
    for (int goods : {kGoodsSupplies, kGoodsFuel}) {
        if (drawn.Get(goods) > CFixedPoint() && pool.Get(goods) < drawn.Get(goods))
            return;
    }
    if (pool.Get(kGoodsSupplies) <= CFixedPoint() && pool.Get(kGoodsFuel) <= CFixedPoint())
        return;
    CSupplyPair need;
    province.GetSupplyNeed(need.supplies, need.fuel);
    const CSupplyPair extra{pool.Get(kGoodsSupplies) - (drawn.Get(kGoodsSupplies) + CFixedPoint(days) * need.supplies),
                            pool.Get(kGoodsFuel) - (drawn.Get(kGoodsFuel) + CFixedPoint(days) * need.fuel)};
    if (extra.IsNone())
        return;
    ForEachNearerNeighbour(*this, province, [&](CProvince& neighbour) {
        const std::pair<int, CFixedPoint> moves[] = {{kGoodsSupplies, extra.supplies}, {kGoodsFuel, extra.fuel}};
        for (const auto& [goods, amount] : moves) {
            if (amount > CFixedPoint()) {
                pool.Add(goods, amount.Negate());
                neighbour.GetPool().Add(goods, amount);
            }
        }
        return false;
    });
}
