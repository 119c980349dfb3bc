// What the country AI does with single units: moving them for its scripts
// and planners, the destinations it records for them, and the agents it
// gives them.

#include <memory>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/theatre.h"
#include "source/units/order.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitcommands.h"
#include "source/units/unitprefetch.h"

namespace
{

// A redeployment pays off beyond a quarter of the unit's speed times this
// many hours: 200 at war, 600 in peace.
constexpr int kRedeploymentFactorAtWar = 50;
// Compared with a distance as speed times factor, so the factors are already a quarter of the
// hours: 200 / 4 = 50 and 600 / 4 = 150.
constexpr int kRedeploymentFactorInPeace = 150;

// The type and number of the ID form the key of m_destinations, so an entry holds no pointer to
// its unit.
std::pair<unsigned int, unsigned int> UnitKey(const CUnit& unit)
{
    return {unit.GetID().type, unit.GetID().number};
}

int OrderType(const CUnit& unit)
{
    const COrder* order = unit.GetOrder();
    return order ? order->GetType() : kKeywordNone;
}

bool HasActiveOrder(const CUnit& unit)
{
    const COrder* order = unit.GetOrder();
    return order != nullptr && order->IsActive();
}

bool IsNeighbourOf(const CProvince& province, int otherId)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    return shape != nullptr && shape->IsAdjacentTo(otherId);
}

} // namespace

// Requests that need no journey are settled first: refusal, retreat, recording alone, arrival, a
// destination already set. What is left becomes a strategic redeployment or a plain move.
bool CKovAI::MoveUnit(CUnit& unit, int provinceId, int recordOnly, bool allowRedeployment, bool moveFlag)
{
    if (unit.GetOwner().GetIndex() != m_country.GetIndex())
        return false;
    // A retreating unit is left alone, yet the answer is true, so the caller does not take it for
    // a refusal.
    if (unit.IsRetreating())
        return true;
    const CProvince* target = GetCurrentGameState().GetProvince(provinceId);
    if (target == nullptr || !unit.CanMoveTo(*target))
        return false;
    // This follows the reachability test, so a province the unit cannot move to is not recorded
    // here.
    if (recordOnly >= 1) {
        SetRecordedDestination(unit, provinceId);
        return true;
    }
    // A busy unit that is already there is stopped; an idle one gives false, as nothing is posted.
    if (provinceId == unit.GetLocation())
        return IsUnitBusy(unit) && StopUnit(unit);
    // The recorded destination counts as well as the target of an active order, so the same
    // request is not posted twice in a row unless the unit has a support attack order.
    if (GetOrderTargetProvince(unit) == provinceId)
        return true;
    if (allowRedeployment && IsRedeploymentWorthIt(unit, *target))
        return PostOrder(kKeywordStrategicRedeployment, unit, provinceId);
    const bool posted =
        PostOwnCommand(std::make_unique<CMoveCommand>(unit, provinceId, true, allowRedeployment, moveFlag));
    // For a redeployment PostOrder makes this record; a plain move makes it here, for the check
    // above to find next time.
    SetRecordedDestination(unit, provinceId);
    return posted;
}

int CKovAI::GetRecordedDestination(const CUnit& unit) const
{
    const auto found = m_destinations.find(UnitKey(unit));
    return found == m_destinations.end() ? 0 : found->second;
}

void CKovAI::SetRecordedDestination(const CUnit& unit, int provinceId)
{
    // Zero stands for no destination, so it erases the entry instead of being stored.
    if (provinceId == 0)
        m_destinations.erase(UnitKey(unit));
    else
        m_destinations[UnitKey(unit)] = provinceId;
}

void CKovAI::RefreshUnitDestinations()
{
    // Clearing first also drops destinations that were merely recorded. Afterwards just the units
    // in motion have one, the last province of their path; without a country the map stays empty.
    m_destinations.clear();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    ForEachUnitPrefetched(country->GetUnitArray(), [this](const CUnit& unit) {
        if (unit.IsMoving())
            SetRecordedDestination(unit, unit.GetPath().GetTailData());
    });
}

// A recorded destination is enough, even without an order. Support attack and carrier protection
// orders leave a unit free as long as nothing is recorded for it.
bool CKovAI::IsUnitBusy(const CUnit& unit) const
{
    if (GetRecordedDestination(unit) != 0)
        return true;
    const int order = OrderType(unit);
    return order != kKeywordSupportAttack && order != kKeywordCarrierProtection && HasActiveOrder(unit);
}

int CKovAI::GetOrderTargetProvince(const CUnit& unit) const
{
    if (OrderType(unit) == kKeywordSupportAttack)
        return 0;
    // The record wins over the order's own target, which is read when nothing is recorded and the
    // order is active.
    if (const int destination = GetRecordedDestination(unit))
        return destination;
    const CProvince* target = HasActiveOrder(unit) ? unit.GetOrder()->GetTargetProvince() : nullptr;
    return target ? target->GetId() : 0;
}

bool CKovAI::StopUnit(CUnit& unit)
{
    // With the record still in place, IsUnitBusy would go on answering true for the stopped unit.
    SetRecordedDestination(unit, 0);
    return PostOwnCommand(std::make_unique<CCancelMovementCommand>(unit));
}

// The order starts now and runs without an end date; only the AI's own
// units take it.
bool CKovAI::PostOrder(int orderKeyword, CUnit& unit, int provinceId)
{
    if (unit.GetOwner().GetIndex() != m_country.GetIndex() || unit.IsRetreating())
        return false;
    // A support attack stays unrecorded, because a recorded destination would make IsUnitBusy
    // count the unit as busy.
    if (orderKeyword != kKeywordSupportAttack)
        SetRecordedDestination(unit, provinceId);
    const CKovDate& today = GetCurrentGameState().GetDate();
    return PostOwnCommand(std::make_unique<CSetOrderCommand>(unit, orderKeyword, provinceId,
                                                             today, CKovDate(), CID()));
}

// Far within one owner area, from an idle unit out of battle.
bool CKovAI::IsRedeploymentWorthIt(const CUnit& unit, const CProvince& target) const
{
    const CProvince* location = unit.GetLocationProvince();
    // Without the null test two provinces that both lack an owner area would compare equal and
    // pass as one area.
    if (location == nullptr || location->GetOwnerArea() == nullptr ||
        location->GetOwnerArea() != target.GetOwnerArea())
        return false;
    if (IsUnitBusy(unit) || unit.IsInCombat() || location == &target || IsNeighbourOf(*location, target.GetId()))
        return false;
    const CCountry* country = GetCountry();
    const int factor = country && country->IsAtWar() ? kRedeploymentFactorAtWar : kRedeploymentFactorInPeace;
    const CFixedPoint speed = unit.GetStatistics().GetStatistic(kStatMaximumSpeed);
    // At a speed of 4 the distance must reach 4 * 50 = 200 at war, or 4 * 150 = 600 in peace;
    // exactly that much is enough.
    return location->GetDistanceTo(target) >= speed * CFixedPoint(factor);
}

// The agent belongs to m_theatreAgents and is deleted through RemoveAgent, so the caller must not
// delete the pointer it gets.
CAITacticalUnit* CKovAI::CreateUnitAgent(CUnit* unit)
{
    auto* agent = new CAITacticalUnit(*this);
    agent->AssignNewID();
    m_theatreAgents.AddTail(agent);
    agent->Activate();
    if (unit != nullptr)
        agent->AttachUnit(unit);
    return agent;
}

// A child is left to its parent to delete. A tactical agent without a parent is deleted only if it
// was found in the list.
void CKovAI::RemoveAgent(CAIAgent* agent)
{
    if (agent == nullptr)
        return;
    if (agent->GetParent() != nullptr)
        agent->GetParent()->DeleteChild(agent);
    else if (agent->IsTacticalAgent() && m_theatreAgents.Remove(agent))
        delete agent;
}

void CKovAI::RemoveAgentsUnder(const CUnit& unit)
{
    // Agents are removed while the loop runs. Between BeginWalk and RemoveMarked their nodes stay
    // in the list, marked as deleted, so node->next can still be followed.
    m_theatreAgents.BeginWalk();
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        const CUnit* held = node->deleted ? nullptr : static_cast<CAIUnit*>(node->value)->GetUnit();
        // The climb starts at the parent, so an agent that holds the given unit itself stays.
        for (const CUnit* above = held ? held->GetParent() : nullptr; above; above = above->GetParent()) {
            if (above == &unit) {
                RemoveAgent(node->value);
                break;
            }
        }
    }
    m_theatreAgents.RemoveMarked();
}

CAITacticalUnit* CKovAI::FindTheatreAgent(const CTheatre& theatre) const
{
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        auto* agent = static_cast<CAITacticalUnit*>(node->value);
        if (agent->GetTheatre() == &theatre)
            return agent;
    }
    return nullptr;
}

void CKovAI::CreateTheatreAgents()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    for (const auto* node = country->GetStrategy().GetAreaTheatres().GetHead(); node; node = node->next) {
        CTheatre& theatre = *node->value;
        // A repeated call adds agents just for theatres that still have none.
        if (FindTheatreAgent(theatre) != nullptr)
            continue;
        auto* agent = new CAITacticalUnit(*this);
        agent->AssignNewID();
        m_theatreAgents.AddTail(agent);
        agent->SetTheatreId(theatre.GetID());
        agent->Activate();
        if (auto* headquarters = dynamic_cast<CUnit*>(theatre.GetHeadquarters()))
            agent->AttachUnit(headquarters);
    }
}

// A player's country gets no new agents; its agents met on the way set up
// their commands again.
void CKovAI::OnTheatreChanged(CTheatre& theatre, bool removed)
{
    CAITacticalUnit* serving = FindTheatreAgent(theatre);
    if (!m_computerControlled) {
        // The loop stops at the serving agent; when none serves, it runs to the end of the list.
        for (const auto* node = m_theatreAgents.GetHead(); node && node->value != serving; node = node->next)
            static_cast<CAITacticalUnit*>(node->value)->SetUpCommand();
    }
    if (serving != nullptr && removed) {
        // Release has to come first, since RemoveAgent may delete the agent.
        serving->Release();
        RemoveAgent(serving);
    } else if (serving != nullptr) {
        serving->SetUpFromTheatre(&theatre);
    } else if (m_computerControlled && !removed) {
        auto* agent = new CAITacticalUnit(*this);
        agent->SetTheatreId(theatre.GetID());
        agent->SetUpFromTheatre(&theatre);
        agent->AssignNewID();
        agent->Activate();
        m_theatreAgents.AddTail(agent);
    }
}
