#include "morvanelib/core/random.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace {

// The draw site of the randomised retreat search.
constexpr int kRetreatDrawSite = 0;
constexpr int kDisengageHours = 5;
const CFixedPoint kOne(1);
const CFixedPoint kSeaScore(3);
// A candidate must score above this to count at all.
const CFixedPoint kLeastScore = CFixedPoint::FromRawSaturated(10);

// The holder's relation towards the unit's owner holds an alliance.
bool IsAlliedWith(const CCountryTag& holder, const CCountryTag& owner)
{
    const CCountry* country = holder.GetCountry();
    const CDiplomacyStatus* relation = country ? country->GetRelation(owner) : nullptr;
    return relation && relation->HasAlliance();
}

// Own land first, then held land, allies' land, land the owner lost, land
// of its allies, anyone's; unowned land only when nothing else is left.
CFixedPoint ScoreByHolders(const CProvince& province, const CCountryTag& owner)
{
    const CCountryTag& holder = province.GetOwner();
    const CCountryTag& controller = province.GetController();
    if (holder.IsNull())
        return CFixedPoint::FromRawSaturated(20);
    if (holder == owner && controller == owner)
        return CFixedPoint(4);
    if (controller == owner)
        return CFixedPoint(3);
    if (IsAlliedWith(controller, owner))
        return CFixedPoint::FromRawSaturated(2500);
    if (holder == owner)
        return CFixedPoint(2);
    if (IsAlliedWith(holder, owner))
        return CFixedPoint::FromRawSaturated(1500);
    return kOne;
}

// The faction of a rebel unit, when its type lets the rebels fall back.
const CRebelFaction* FindRetreatingRebels(const CUnit& unit)
{
    const CRebelFaction* faction = GetCurrentGameState().FindRebelFactionOfUnit(unit);
    return faction && faction->GetType() && faction->GetType()->IsResilient() ? faction : nullptr;
}

} // namespace

bool CUnit::CanDisengage() const
{
    const CFixedPoint hours = CFixedPoint(kDisengageHours) * (kOne + GetLeaderTraitValue(kTraitKindDisengageTimer));
    return m_disengage >= hours.GetTruncated();
}

void CUnit::SetRetreatTarget(int provinceId)
{
    m_possibleRetreat = provinceId;
    if (m_disengage == 0)
        m_disengage = 1;
}

// Neighbours in adjacency order; the first of the best scores wins. Rebels
// retreat only as their faction allows, over land they may stand on.
CProvince* CUnit::FindRetreatProvince(bool randomise) const
{
    const CProvinceTemplate* shape = m_location ? m_location->GetTemplate() : nullptr;
    const CRebelFaction* rebels = m_owner.IsRebelTag() ? FindRetreatingRebels(*this) : nullptr;
    if (!shape || (m_owner.IsRebelTag() && !rebels))
        return nullptr;
    CProvince* best = nullptr;
    CFixedPoint bestScore;
    for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
        CProvince* candidate = GetCurrentGameState().GetProvince(adjacency.province);
        if (!candidate || !AcceptsRetreatCandidate(*candidate, adjacency))
            continue;
        if (rebels && (!candidate->IsLand() || !rebels->CanEnter(*candidate)))
            continue;
        CFixedPoint score = kSeaScore;
        if (candidate->IsLand()) {
            score = ScoreByHolders(*candidate, m_owner);
            if (randomise)
                score += CFixedPoint(GetRandomInteger(kRetreatDrawSite) % 4);
            if (candidate->IsFrontProvince(false))
                score = score / CFixedPoint(2);
        }
        if (score > kLeastScore && (!best || score > bestScore)) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

// From the sea only into a port on that sea.
bool CUnit::AcceptsRetreatCandidate(const CProvince& candidate, const CAdjacency& adjacency) const
{
    if (!MayStayIn(&candidate) || IsCrossingBlocked(this, adjacency))
        return false;
    if (!candidate.IsLand())
        return true;
    if (!m_location->IsLand() && (!candidate.GetPort() || candidate.GetPort()->GetSeaZone() != m_location->GetId()))
        return false;
    return CanRetreatInto(candidate);
}

bool CUnit::CanRetreatInto(const CProvince& province) const
{
    const CCountry* owner = GetOwnerCountry();
    if (owner && owner->IsEnemy(province.GetController()) && GetAverageOrganisation() < kOne)
        return false;
    return CUnitList(province.GetUnits()).GetEnemyStrengthWithoutFleets(m_owner) < kOne;
}
