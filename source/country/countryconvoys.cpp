/*
 * Creates, routes, crews and dissolves a country's convoys. CreateConvoy enters a convoy in the
 * country's list and in the areas at both ends, and DissolveConvoy takes it out and returns its
 * ships. The automatic updates first create what is lacking, then use DissolveConvoysWhere to drop
 * what no longer serves. Ships move between the convoys and two stock counts, m_convoys for
 * transports and m_escorts for escorts; BalanceConvoys shares them out and has to run after the
 * updates to reach new convoys. IsActive tells supply convoys from the others.
 */
#include <algorithm>
#include <deque>

#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/area.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"

namespace
{

constexpr int kNeverAttackedDays = 100;
constexpr int kIdleLowPriorityDays = 14;
const CFixedPoint kOne(1);
const CFixedPoint kHighValue(100);
const CFixedPoint kMiddleValue(20);

CProvince* ProvinceOf(int id)
{
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

CFixedPoint NavalBaseLevel(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base ? base->GetLevel() : CFixedPoint();
}

CFixedPoint NavalBaseMaxLevel(const CProvince* province)
{
    const CProvinceBuilding* base = province ? province->GetNavalBaseBuilding() : nullptr;
    return base ? base->GetSize() : CFixedPoint();
}

bool IsUsablePort(const CProvince* province)
{
    return province && province->IsUsablePort();
}

bool EndsSupplyConvoy(const CProvince& province)
{
    for (const auto* node = province.GetConvoys().GetHead(); node; node = node->next) {
        if (!node->deleted && node->value->IsActive() && node->value->GetEndId() == province.GetId())
            return true;
    }
    return false;
}

// Infrastructure times the whole base level, less for a port far from its
// supply source.
CFixedPoint SupplyPortScore(const CProvince& port)
{
    // Raw values hold thousandths, so this division drops the fraction: level 2.5 counts as 2, and
    // a base below 1 scores zero. With infrastructure 1, level 4 and distance 20 the score is 1 *
    // 4 / (1 + 0.05 * 20) = 2.
    const CFixedPoint level(NavalBaseLevel(port).GetRaw() / 1000);
    return port.GetInfrastructure() * level / (kOne + CFixedPoint(0.05f) * CFixedPoint(port.GetSupplyDistance()));
}

// The area's best port that no supply convoy ends in yet; the first of
// equal scores.
CProvince* FindSupplyPort(const COwnerArea& area)
{
    CProvince* best = nullptr;
    // The score to beat starts at zero, so a port that scores zero is not picked, and the result
    // is null when no port qualifies.
    CFixedPoint bestScore;
    for (const auto* node = area.GetNavalBases().GetHead(); node; node = node->next) {
        if (EndsSupplyConvoy(*node->value))
            continue;
        const CFixedPoint score = SupplyPortScore(*node->value);
        if (score > bestScore) {
            best = node->value;
            bestScore = score;
        }
    }
    return best;
}

// The supplies and fuel the area's hub needs a day, less what the naval
// bases of the convoys already ending there bring. A convoy without a route
// brings nothing, though its port stays taken.
CFixedPoint GetUncoveredNeed(const COwnerArea& area, const CProvince& hub)
{
    CFixedPoint supplies;
    CFixedPoint fuel;
    hub.GetSupplyNeed(supplies, fuel);
    // The larger need counts, not the sum: supplies 12 and fuel 8 give 12, and one routed convoy
    // to a base of size 10 leaves 2. Zero or less means the area is covered.
    CFixedPoint need = std::max(supplies, fuel);
    for (const auto* node = area.GetIncomingConvoys().GetHead(); node; node = node->next) {
        if (!node->value->HasNoRoute())
            need -= NavalBaseMaxLevel(node->value->GetEndProvince());
    }
    return need;
}

bool HasNoSupplyNeed(const CProvince* hub)
{
    if (!hub)
        return true;
    CFixedPoint supplies;
    CFixedPoint fuel;
    hub->GetSupplyNeed(supplies, fuel);
    return supplies <= CFixedPoint() && fuel <= CFixedPoint();
}

bool InSameArea(const CConvoy& convoy)
{
    const CProvince* start = convoy.GetStartProvince();
    const CProvince* end = convoy.GetEndProvince();
    return start && end && start->GetOwnerArea() == end->GetOwnerArea();
}

bool InArea(const CProvince* province, const COwnerArea* area)
{
    return province && province->GetOwnerArea() == area;
}

bool HasTradeGoodsOutput(const CGoodsPool& pool)
{
    for (int goods = kGoodsCrudeOil; goods < kGoodsCount; ++goods) {
        if (pool.Get(goods) > CFixedPoint())
            return true;
    }
    return false;
}

bool StartsResourceConvoyOf(const COwnerArea& area, const CCountryTag& tag)
{
    for (const auto* node = area.GetOutgoingConvoys().GetHead(); node; node = node->next) {
        if (!node->deleted && node->value->GetCountryTag() == tag && !node->value->IsActive())
            return true;
    }
    return false;
}

// The transports a convoy hands to the country's stock.
void TakeTransports(CConvoy& convoy, int count, int& stock)
{
    // A negative count moves ships the other way, from the stock to the convoy; the sum of both
    // stays the same.
    convoy.SetTransports(convoy.GetTransports() - count);
    stock += count;
}

} // namespace

void CCountry::InitTransports()
{
    if (m_convoys == 0)
        m_convoys = m_maxIc / 2;
}

// Trade needs convoys between capitals on different continents, unless the
// two capital areas touch.
bool CCountry::NeedConvoyToTradeWith(const CCountryTag& tag) const
{
    const CCountry* other = tag.GetCountry();
    const CProvince* mine = GetActingCapitalLocation();
    const CProvince* theirs = other ? other->GetActingCapitalLocation() : nullptr;
    if (mine && theirs && mine->GetContinent() == theirs->GetContinent())
        return false;
    const COwnerArea* area = GetCapitalArea();
    const COwnerArea* otherArea = other ? other->GetCapitalArea() : nullptr;
    return !area || !otherArea || area->GetNeighbourCount(otherArea) == 0;
}

// The country's list owns the convoy through a raw pointer until DissolveConvoy deletes it, and
// the areas at its ends hold the same pointer. A convoy made during start-up gets its ships
// without a charge to the stock.
CConvoy* CCountry::CreateConvoy(const CID& id, CProvince& from, CProvince& to, int, int, bool supply)
{
    auto* convoy = new CConvoy(m_tag);
    if (supply)
        convoy->ResetShipFlags();
    else
        for (int goods = kGoodsCrudeOil; goods < kGoodsCount; ++goods)
            convoy->SetShipped(goods, true);
    convoy->SetID(id);
    convoy->SetEnds(from.GetId(), to.GetId());
    convoy->FindRoute();
    m_convoyList.AddTail(convoy);
    const CKovIdler* idler = GetCurrentIdler();
    if (idler && idler->IsStartingUp()) {
        convoy->SetTransports(convoy->GetCapacity());
        convoy->SetEscorts(1);
    }
    if (COwnerArea* area = from.GetOwnerArea())
        area->AddOutgoingConvoy(convoy);
    if (COwnerArea* area = to.GetOwnerArea())
        area->AddIncomingConvoy(convoy);
    return convoy;
}

// The ships go back to the stock before the convoy leaves every list.
void CCountry::DissolveConvoy(CConvoy* convoy)
{
    m_convoyList.Remove(convoy);
    m_convoys += convoy->GetTransports();
    m_escorts += convoy->GetEscorts();
    // Has to come before the delete, since CreateConvoy handed this pointer to the areas. Callers
    // must not touch the convoy afterwards.
    convoy->Unlink();
    delete convoy;
}

// The predicate may do work of its own, as in UpdateConvoys. The loop reads node->next after
// DissolveConvoy, so a node has to outlive its convoy until RemoveMarked, and the deleted mark is
// tested before the value because that convoy is gone.
template <typename TDissolves>
void CCountry::DissolveConvoysWhere(TDissolves dissolves)
{
    m_convoyList.BeginWalk();
    for (const auto* node = m_convoyList.GetHead(); node; node = node->next) {
        if (!node->deleted && dissolves(*node->value))
            DissolveConvoy(node->value);
    }
    m_convoyList.RemoveMarked();
}

// Supply convoys deliver, broken or missing routes are searched again, and a
// convoy whose home port is lost is dissolved. A route found empty once may
// open later (a closed strait opens), so it is searched daily.
void CCountry::UpdateConvoys()
{
    DissolveConvoysWhere([this](CConvoy& convoy) {
        // Taken before FindRoute can change the path: a trade convoy that had a route at the start
        // of the day is kept even if the new search finds none. One that had no route is judged by
        // its home port like the rest.
        const bool routed = !convoy.GetPath().IsEmpty();
        if (!convoy.IsForTradeRoute() && convoy.IsValidRoute())
            convoy.Deliver();
        else if (convoy.HasNoRoute() || convoy.IsRouteBlocked())
            convoy.FindRoute();
        if (routed && convoy.IsForTradeRoute())
            return false;
        const CProvince* home = convoy.IsActive() ? convoy.GetEndProvince() : convoy.GetStartProvince();
        return !home || !(home->GetController() == m_tag);
    });
}

void CCountry::StartConvoys()
{
    UpdateAutoSupplyConvoys();
    UpdateAutoResourceConvoys();
    InitTransports();
    BalanceConvoys();
}

// Balancing comes last so that convoys created in this call can get ships at once and the ships of
// dissolved ones are back in the stock.
void CCountry::RunConvoyAutomation()
{
    if (m_autoSupplyConvoy)
        UpdateAutoSupplyConvoys();
    if (m_autoResourceConvoy)
        UpdateAutoResourceConvoys();
    if (m_autoMaintainConvoy)
        BalanceConvoys();
}

// A country with one area and no convoys has nothing to link. While convoys remain the automation
// still runs, so that they can be dissolved. Callers rely on true to mean that the capital area is
// not null.
bool CCountry::RunsConvoyAutomation() const
{
    return (m_ownerAreas.GetSize() != 1 || !m_convoyList.IsEmpty()) && GetCapitalArea();
}

void CCountry::UpdateAutoSupplyConvoys()
{
    if (!RunsConvoyAutomation())
        return;
    COwnerArea* home = GetCapitalArea();
    for (const auto* node = m_ownerAreas.GetHead(); node; node = node->next) {
        const COwnerArea& area = *node->value;
        if (&area == home || area.GetProvinces().IsEmpty())
            continue;
        const CProvince* hub = ProvinceOf(area.GetProvinces().GetHeadData()->GetSupplyOrigin());
        if (hub && hub->IsLand())
            CreateSupplyConvoys(area, GetUncoveredNeed(area, *hub), *home);
    }
    // A supply convoy stays only while it runs from the home area to a port the country controls
    // in another area, and while its hub lies outside the home area and still needs supplies or
    // fuel.
    DissolveConvoysWhere([this, home](CConvoy& convoy) {
        if (!convoy.IsActive())
            return false;
        const CProvince* end = convoy.GetEndProvince();
        const CProvince* hub = convoy.GetSupplyHub();
        return !end || !(end->GetController() == m_tag) || HasNoSupplyNeed(hub) || InArea(hub, home) ||
               InSameArea(convoy) || !InArea(convoy.GetStartProvince(), home);
    });
}

// Convoys from the home area to the area's best free ports until their
// bases cover the need.
void CCountry::CreateSupplyConvoys(const COwnerArea& area, CFixedPoint need, const COwnerArea& home)
{
    // With a need of 25 and free ports of base size 10 the need runs 25, 15, 5, -5, so three
    // convoys are made. The loop ends early when no free port or no usable source is left.
    while (need > CFixedPoint()) {
        CProvince* port = FindSupplyPort(area);
        if (!port)
            return;
        CProvince* source = ProvinceOf(home.FindNearestPortProvince(m_tag, port->GetId()));
        if (!IsUsablePort(source))
            return;
        CreateConvoy(NewConvoyId(), *source, *port, 0, 0, true);
        need -= NavalBaseMaxLevel(port);
    }
}

void CCountry::UpdateAutoResourceConvoys()
{
    if (!RunsConvoyAutomation())
        return;
    COwnerArea* home = GetCapitalArea();
    for (const auto* node = m_ownerAreas.GetHead(); node; node = node->next) {
        const COwnerArea& area = *node->value;
        CProvince* port = ProvinceOf(area.GetFirstNavalBaseId());
        if (&area != home && port && port->GetPool().HasTradeGoods() && !StartsResourceConvoyOf(area, m_tag))
            CreateResourceConvoy(*port, *home);
    }
    for (const auto* node = m_vassals.GetHead(); node; node = node->next) {
        const CCountry* vassal = node->value.GetCountry();
        const COwnerArea* area = vassal ? vassal->GetCapitalArea() : nullptr;
        // A vassal is served only while no convoy leaves its capital area and that area does not
        // border one this country controls. The new convoy belongs to this country, not to the
        // vassal.
        if (!area || !area->GetOutgoingConvoys().IsEmpty() || area->BordersAreaControlledBy(m_tag))
            continue;
        if (CProvince* port = ProvinceOf(area->GetFirstNavalBaseId()))
            CreateResourceConvoy(*port, *home);
    }
    DissolveConvoysWhere([this](CConvoy& convoy) {
        if (convoy.IsForTradeRoute() || convoy.IsActive())
            return false;
        return !CountsAsFriend(convoy.GetEndProvince()) || !CountsAsFriend(convoy.GetStartProvince()) ||
               InSameArea(convoy);
    });
}

void CCountry::CreateResourceConvoy(CProvince& port, const COwnerArea& home)
{
    CProvince* target = ProvinceOf(home.FindNearestPortProvince(m_tag, port.GetId()));
    if (IsUsablePort(&port) && IsUsablePort(target))
        CreateConvoy(NewConvoyId(), port, *target, 0, 0, false);
}

// The province's controller lets this country's convoys call.
bool CCountry::CountsAsFriend(const CProvince* province) const
{
    const CCountry* controller = province ? province->GetController().GetCountry() : nullptr;
    return controller && controller->IsFriend(m_tag, true);
}

// Ships go first to the convoys whose goods are needed most; escorts are
// shared in proportion to what each convoy wants.
void CCountry::BalanceConvoys()
{
    m_neededTransports = 0;
    int totalEscorts = m_escorts;
    int missing = 0;
    int wantedEscorts = 0;
    std::deque<CConvoy*> strip;
    std::deque<CConvoy*> high;
    std::deque<CConvoy*> low;
    for (const auto* node = m_convoyList.GetHead(); node; node = node->next) {
        CConvoy& convoy = *node->value;
        totalEscorts += convoy.GetEscorts();
        if (convoy.HasNoRoute()) {
            strip.push_back(&convoy);
            continue;
        }
        convoy.UpdateSourceOutput();
        if (convoy.IsActive()) {
            if (!convoy.IsFuelNeeded() && !convoy.IsSupplyNeeded()) {
                strip.push_back(&convoy);
                continue;
            }
            convoy.UpdateDesiredTransports();
            convoy.UpdateDesiredEscorts();
            // Supply convoys join the front of the high queue. Only their shortfall is added to
            // missing, so low convoys are emptied for them and not for resource convoys.
            high.push_front(&convoy);
            missing += std::max(0, convoy.GetDesiredTransports() - convoy.GetTransports());
            wantedEscorts += convoy.GetDesiredEscorts();
            continue;
        }
        convoy.UpdateDesiredTransports();
        convoy.UpdateDesiredEscorts();
        if (!HasTradeGoodsOutput(convoy.GetSourceOutput())) {
            strip.push_back(&convoy);
            continue;
        }
        const CFixedPoint value = convoy.GetShipmentValue();
        if (value >= kHighValue)
            high.push_front(&convoy);
        else if (value > kMiddleValue)
            high.push_back(&convoy);
        else if (value > kOne)
            low.push_front(&convoy);
        else
            low.push_back(&convoy);
        wantedEscorts += convoy.GetDesiredEscorts();
    }
    // A stripped convoy's wish from an earlier day (none after a load) must
    // not draw escorts back to it.
    for (CConvoy* convoy : strip) {
        TakeTransports(*convoy, convoy->GetTransports(), m_convoys);
        m_escorts += convoy->GetEscorts();
        convoy->SetEscorts(0);
        convoy->ClearDesiredEscorts();
    }
    // The stock, which now holds the stripped ships, covers the shortfall first: 12 missing with 5
    // in stock leaves 7 to find among the low convoys.
    missing -= m_convoys;
    FreeLowPriorityTransports(low, missing);
    FreeHighPriorityTransports(high);
    for (const std::deque<CConvoy*>* list : {&high, &low}) {
        for (CConvoy* convoy : *list) {
            // Counts the full wish, met or not: an empty convoy that wants 8 with 5 in stock adds
            // 8, takes 5 and leaves nothing for those behind it.
            m_neededTransports += convoy->GetDesiredTransports();
            const int take = std::min(convoy->GetDesiredTransports() - convoy->GetTransports(), m_convoys);
            if (take > 0)
                TakeTransports(*convoy, -take, m_convoys);
        }
    }
    ShareEscorts(totalEscorts, wantedEscorts);
}

void CCountry::FreeLowPriorityTransports(const std::deque<CConvoy*>& low, int& missing)
{
    for (CConvoy* convoy : low) {
        int freed = convoy->GetTransports() - convoy->GetDesiredTransports();
        // Beyond its surplus, a convoy gives up all its ships while supply convoys still lack some
        // or when it is below capacity. With 10 ships, 6 desired and 7 missing it gives 10 and
        // missing becomes -3, so the next convoy is no longer emptied for that reason.
        if (missing > 0 || convoy->GetTransports() < convoy->GetCapacity())
            freed = convoy->GetTransports();
        if (freed > 0) {
            TakeTransports(*convoy, freed, m_convoys);
            missing -= freed;
        }
        if (convoy->GetDaysSinceAttack() > kIdleLowPriorityDays || convoy->GetTransports() == 0)
            TakeTransports(*convoy, convoy->GetTransports(), m_convoys);
    }
}

void CCountry::FreeHighPriorityTransports(const std::deque<CConvoy*>& high)
{
    for (CConvoy* convoy : high) {
        const int surplus = convoy->GetTransports() - convoy->GetDesiredTransports();
        if (surplus > 0)
            TakeTransports(*convoy, surplus, m_convoys);
        // A convoy below its capacity is emptied, so that BalanceConvoys can refill from the front
        // of the queue.
        if (convoy->GetTransports() > 0 && convoy->GetTransports() < convoy->GetCapacity())
            TakeTransports(*convoy, convoy->GetTransports(), m_convoys);
    }
}

// Convoys never attacked gain no escorts but keep their share.
void CCountry::ShareEscorts(int totalEscorts, int wantedEscorts)
{
    if (m_convoyList.IsEmpty())
        return;
    // Capped at 1 so that no convoy is allotted more than it wants; the zero case avoids a
    // division by zero. With 30 escorts for 40 wanted the ratio is 0.75.
    const CFixedPoint ratio =
        wantedEscorts == 0 ? CFixedPoint() : std::min(CFixedPoint(totalEscorts) / CFixedPoint(wantedEscorts), kOne);
    for (const auto* node = m_convoyList.GetHead(); node; node = node->next) {
        CConvoy& convoy = *node->value;
        const CFixedPoint exact = CFixedPoint(convoy.GetDesiredEscorts()) * ratio - CFixedPoint(convoy.GetEscorts());
        // The fraction is dropped towards zero: a convoy that wants 10 at ratio 0.75 and has 4
        // comes to 7.5 - 4 = 3.5 and may gain 3. A negative share sends escorts back, whatever the
        // days since the last attack. Convoys later in the list can use them at once, earlier ones
        // not before the next balance.
        int share = exact.GetRaw() / 1000;
        if (share > 0 && convoy.GetDaysSinceAttack() < kNeverAttackedDays)
            share = std::min(share, m_escorts);
        else if (share > 0)
            share = 0;
        convoy.SetEscorts(convoy.GetEscorts() + share);
        m_escorts -= share;
    }
}
