/*
 * Raises the threat that other countries see in this one, in two ways. SpreadThreat charges
 * countries by the distance to their acting capital, while SpreadThreatByDistance walks outward
 * over province adjacencies and charges controllers as it meets them. Both scale the amount
 * through GetThreatAmount, keep a minimum share and book the result with RaiseThreatFrom. The walk
 * keeps its marks in m_threatReached on the country objects, so they are reset before it starts.
 */
#include <algorithm>
#include <deque>
#include <vector>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifiertype.h"

namespace
{

// No province lies farther than this on the walk.
constexpr int kUnreached = 99999;
const CFixedPoint kMinimumShare(0.05);
const CFixedPoint kFadePerStep(0.13);
const CFixedPoint kDistanceUnit(100);

} // namespace

CFixedPoint CCountry::GetThreatAmount(CFixedPoint amount) const
{
    // A modifier of 0.25 turns an amount of 8 into 10.
    return amount * (CFixedPoint(1) + m_globalModifier.GetValue(kModifierThreatImpact));
}

void CCountry::RaiseThreatFrom(CCountry& other, CFixedPoint amount) const
{
    CDiplomacyStatus* relation = other.GetRelation(m_tag);
    if (relation == nullptr)
        return;
    const CFixedPoint neutrality = other.GetNeutralityFactor();
    // Floored at zero: a threat of 3 with an amount of -5 ends at 0, not -2.
    relation->SetThreat(std::max(relation->GetThreat() + amount, CFixedPoint()));
    // The most threatening country's threat scales the other's national
    // neutrality modifier.
    if (other.GetNeutralityFactor() != neutrality)
        GetCurrentGameState().MarkNationalModifierStale(other.GetCountryTag().GetIndex());
}

void CCountry::SpreadThreat(CFixedPoint amount, CFixedPoint factor, const CProvince& province)
{
    const CFixedPoint threat = GetThreatAmount(amount);
    const CFixedPoint least = threat * kMinimumShare;
    CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* other = state.GetCountryByIndex(index);
        if (!other || other == this)
            continue;
        const CProvince* capital = other->GetActingCapitalLocation();
        if (!capital)
            continue;
        const CFixedPoint distance = province.GetDistanceTo(*capital) / kDistanceUnit;
        // With a threat of 10, a capital 400 away gives 10 / 4 = 2.5; from 2000 on the minimum of
        // 0.5 holds. Distances under 100 count as 1, which also keeps the divisor away from zero.
        const CFixedPoint share = std::max(threat / std::max(distance, CFixedPoint(1)), least);
        RaiseThreatFrom(*other, share * factor);
    }
}

// A walk over the map from the start, in adjacency order; each country is
// charged once, where the walk first reaches one of its provinces.
void CCountry::SpreadThreatByDistance(CFixedPoint amount, CFixedPoint factor, const CProvince& start)
{
    const CFixedPoint threat = GetThreatAmount(amount);
    const CFixedPoint least = threat * kMinimumShare;
    CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CCountry* other = state.GetCountryByIndex(index))
            other->m_threatReached = false;
    }
    // Marking itself lets the walk pass through its own provinces without charging itself.
    m_threatReached = true;
    std::vector<int> distances(static_cast<size_t>(std::max(state.GetNumProvinces(), 0)), kUnreached);
    if (start.GetId() < 0 || start.GetId() >= static_cast<int>(distances.size()))
        return;
    distances[start.GetId()] = 0;
    std::deque<const CProvince*> queue{&start};
    while (!queue.empty()) {
        const CProvince* province = queue.front();
        queue.pop_front();
        if (!province->GetTemplate())
            continue;
        for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
            const CProvince* neighbour = state.GetProvince(adjacency.province);
            if (!neighbour || !neighbour->GetTemplate() || adjacency.province >= static_cast<int>(distances.size()))
                continue;
            const int distance = distances[province->GetId()] + neighbour->GetTemplate()->GetSizeClass();
            // A province is queued again when a shorter path turns up, but its controller's charge
            // stays as it was at the first meeting.
            if (distance >= distances[adjacency.province])
                continue;
            // A threat of 10 at distance 20 gives 10 - 2.6 = 7.4; from distance 74 on the minimum
            // of 0.5 applies. Without a positive threat the share is not positive either, so
            // nobody is charged and the walk ends after the start's neighbours.
            const CFixedPoint share = std::max(threat - kFadePerStep * CFixedPoint(distance), least);
            CCountry* controller = neighbour->GetController().GetIndex() != 0 ? neighbour->GetController().GetCountry()
                                                                               : nullptr;
            if (controller && !controller->m_threatReached && share > CFixedPoint()) {
                RaiseThreatFrom(*controller, share * factor);
                controller->m_threatReached = true;
            }
            distances[adjacency.province] = distance;
            if (share > CFixedPoint())
                queue.push_back(neighbour);
        }
    }
}
