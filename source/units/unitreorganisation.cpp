/*
 * Changes who owns, names, leads and makes up a unit, and moves cargo between carriers. Names in
 * use are booked with the owner's country, so a change of owner or name updates that register
 * along with the unit. The leader choice runs over the owner's active leaders and scores each by
 * skill and by how its traits suit the unit's combined statistics. Merging empties another unit
 * into this one: sub-units first, then cargo, then the better leader, with the statistics
 * recalculated after all of these.
 */
#include <utility>
#include <vector>

#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace {

// The kinds ScoreTrait gives points for; the values must match what a trait's GetKind returns, and
// other kinds score 0.
enum ETraitKind
{
    kTraitDefenceModifier = 3,
    kTraitOffenceModifier = 4,
    kTraitCombatMoveSpeed = 5,
    kTraitRiverAttack = 7,
    kTraitFortAttack = 8,
    kTraitCombinedArmsBonus = 9,
    kTraitSubmarineAttack = 11,
    kTraitDefenderSoftness = 15,
    kTraitStrategicAttack = 16,
    kTraitNavalAttack = 17,
    kTraitTacticalAttack = 19,
    kTraitAmphAttack = 25,
    kTraitParadropMission = 27,
};

// Indexes into the counters of CountShipsByCategory; kShipGroupCount must stay last because it is
// their size.
enum EShipGroup
{
    kShipSubmarines,
    kShipTransports,
    kShipOthers,
    kShipCarriers,
    kShipCapital,
    kShipGroupCount,
};

CFixedPoint Thousandths(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

// A name goes with its unit, so that the new owner does not hand it out
// again and the old one does not keep it.
void MoveUsedName(const CString& name, CCountry* from, CCountry* to)
{
    if (name.IsEmpty())
        return;
    if (from)
        from->RemoveUsedName(name);
    if (to)
        to->AddUsedName(name);
}

} // namespace

void CUnit::SetOwner(const CCountryTag& owner)
{
    CCountry* from = GetOwnerCountry();
    // With a null owner or a check-only unit no country receives the names, though the old one
    // still gives them up.
    CCountry* to = owner.IsNull() || m_checkOnly ? nullptr : owner.GetCountry();
    const bool changes = from != to;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (changes)
            MoveUsedName(node->value->GetName(), from, to);
        node->value->SetOwnerTag(owner);
    }
    if (changes)
        MoveUsedName(m_name, from, to);
    m_owner = owner;
    // Comes after m_owner is set, so that the rebuild sees the new owner.
    if (changes && m_avatar)
        RebuildMapObjects();
}

void CUnit::SetName(CString name)
{
    CCountry* owner = GetOwnerCountry();
    // The old name must be given up before m_name is overwritten, since it says which entry to
    // remove.
    if (owner)
        owner->RemoveUsedName(m_name);
    m_name = std::move(name);
    if (owner)
        owner->AddUsedName(m_name);
}

void CUnit::AutoAssignLeader()
{
    const CCountry* owner = GetOwnerCountry();
    if (!owner)
        return;
    CLeader* best = nullptr;
    int bestScore = 0;
    for (const auto* node = owner->GetActiveLeaders().GetHead(); node; node = node->next) {
        CLeader* candidate = node->value;
        if (candidate->GetUnit() || !CanAssignLeader(*candidate, false))
            continue;
        const int score = ScoreLeader(*candidate);
        // Strictly greater keeps the earlier leader on a tie; the null test lets the first
        // candidate in whatever its score.
        if (!best || score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    if (best)
        SetLeader(best);
}

int CUnit::ScoreLeader(const CLeader& leader) const
{
    int score = (leader.GetSkill() + 1) * 1000;
    // The cut comes before the traits are added, so they keep their full weight: skill 3 gives
    // 4000, or 40 for a unit too small for the rank, and a trait worth 10000 makes that 10040.
    if (!IsArmy() && GetSubUnitCount() < GetSubUnitsForRank(leader.GetRank()))
        score /= 100;
    for (const auto* node = leader.GetTraits().GetHead(); node; node = node->next)
        score += ScoreTrait(node->value->GetKind());
    return score;
}

// How well a trait kind suits the unit's combined statistics.
int CUnit::ScoreTrait(int kind) const
{
    // Needs m_statistics to be set. A kind gives a fixed sum when its condition holds and 0
    // otherwise; even the smallest, 5000, equals five levels of skill.
    const CSubUnitDefinition& block = *m_statistics;
    const CFixedPoint speed = block.GetStatistic(kStatMaximumSpeed);
    const CFixedPoint softness = block.GetSoftness();
    const CFixedPoint airAttack = block.GetStatistic(kStatAirAttack);
    const CFixedPoint softAttack = block.GetStatistic(kStatSoftAttack);
    const CFixedPoint hardAttack = block.GetStatistic(kStatHardAttack);
    const CSubUnitDefinition* first = GetFirstSubUnitDefinition();
    switch (kind) {
    case kTraitDefenceModifier:
        return speed < CFixedPoint(3) ? 10000 : 0;
    case kTraitOffenceModifier:
    case kTraitCombatMoveSpeed:
        return speed > CFixedPoint(4) || softness > Thousandths(250) ? 10000 : 0;
    case kTraitRiverAttack:
        return block.GetRiverAdjuster().GetAttack() > CFixedPoint() ? 20000 : 0;
    case kTraitFortAttack:
        return block.GetFortAdjuster().GetAttack() > CFixedPoint() ? 20000 : 0;
    case kTraitCombinedArmsBonus:
        // Both bounds count as inside, so the bonus goes to units neither clearly soft nor clearly
        // hard.
        return softness >= Thousandths(330) && softness <= Thousandths(670) ? 50000 : 0;
    case kTraitSubmarineAttack:
        // Judged by the first sub-unit alone, and 0 if there is none.
        return first && first->IsSub() ? 20000 : 0;
    case kTraitDefenderSoftness:
        return hardAttack < softAttack ? 5000 : 0;
    case kTraitStrategicAttack:
        return block.GetStatistic(kStatStrategicAttack) > airAttack ? 10000 : 0;
    case kTraitNavalAttack:
        return block.GetStatistic(kStatSeaAttack) > airAttack ? 10000 : 0;
    case kTraitTacticalAttack:
        return softAttack + hardAttack > airAttack ? 10000 : 0;
    case kTraitAmphAttack:
        return block.GetAmphibiousAdjuster().GetAttack() > CFixedPoint() ? 20000 : 0;
    case kTraitParadropMission:
        return block.CanParadrop() ? 50000 : 0;
    default:
        return 0;
    }
}

void CUnit::Merge(CUnit& other)
{
    // Merging a unit into itself would never empty the list below, since each sub-unit removed is
    // added back.
    if (&other == this || other.m_owner.GetIndex() != m_owner.GetIndex())
        return;
    // Reads the head afresh on each pass because RemoveSubUnit changes the list. The other unit
    // ends up empty but is not deleted here.
    while (!other.m_subUnits.IsEmpty()) {
        CSubUnit* subUnit = other.m_subUnits.GetHeadData();
        other.RemoveSubUnit(subUnit);
        AddSubUnit(subUnit);
    }
    auto* carrier = dynamic_cast<CCarrierUnit*>(this);
    auto* otherCarrier = dynamic_cast<CCarrierUnit*>(&other);
    // Cargo moves only between two carrier units of the same level; otherwise it stays with the
    // other unit.
    if (carrier && otherCarrier && carrier->GetLevel() == otherCarrier->GetLevel())
        carrier->TakeCargo(*otherCarrier);
    CLeader* otherLeader = other.HasLeader() ? other.GetLeader() : nullptr;
    // Equal skill keeps the present leader. A leader that moves is taken off the other unit first,
    // so that the two do not hold it at once.
    if (otherLeader && (!HasLeader() || GetLeader()->GetSkill() < otherLeader->GetSkill())) {
        other.SetLeader(nullptr);
        SetLeader(otherLeader);
    }
    RecalculateStatistics();
    SetLocation(m_location);
}

bool CCarrierUnit::CanLoadUnit(const CArmy& army) const
{
    if (army.GetOwner().GetIndex() != GetOwner().GetIndex() || IsInCombat() || IsMoving() || IsRetreating())
        return false;
    if (!CanCarry(army))
        return false;
    // The army must fit beside the cargo already aboard, and a full load is allowed: capacity 10
    // with 7 loaded takes a weight of 3 but not 4.
    return GetTransportCapacity() >= CUnitList(m_loadedUnits).GetTotalTransportWeight() + army.GetTransportWeight();
}

bool CAir::CanCarry(const CArmy& army) const
{
    // One sub-unit that cannot paradrop rules out the whole army; an army without sub-units
    // passes.
    for (const auto* node = army.GetSubUnitList().GetHead(); node; node = node->next) {
        if (!node->value->GetDefinition().CanParadrop())
            return false;
    }
    return true;
}

void CCarrierUnit::TakeCargo(CCarrierUnit& other)
{
    while (other.HasLoadedUnits()) {
        // Every loaded unit must be an army, as the result of AsArmy is dereferenced. Releasing it
        // before adding it here shortens the other's list, which is what ends the loop; capacity
        // is not tested.
        CArmy& army = *other.GetLoadedUnits().GetHeadData()->AsArmy();
        other.ReleaseCargo(army);
        AddCargo(army);
    }
}

CList<CSubUnit*> CUnit::CollectSubUnits() const
{
    // The list is a copy, but its pointers are the units' own sub-units. This unit's come first,
    // then each child's subtree in turn.
    CList<CSubUnit*> subUnits = m_subUnits;
    for (const auto* node = m_children.GetHead(); node; node = node->next)
        subUnits.AppendAll(node->value->CollectSubUnits());
    return subUnits;
}

void CUnit::CountShipsByCategory(std::vector<int>& counters, bool reset) const
{
    // Without reset, calls for several units add up in one vector; one that is too short is
    // started again from zero.
    if (reset || counters.size() < kShipGroupCount)
        counters.assign(kShipGroupCount, 0);
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (!node->value->IsShip())
            continue;
        const CSubUnitDefinition& type = node->value->GetDefinition();
        // The first match decides, so a ship that is both carrier and capital ship counts once, as
        // a carrier.
        if (type.IsCarrier())
            ++counters[kShipCarriers];
        else if (type.IsCapitalShip())
            ++counters[kShipCapital];
        else if (type.IsTransport())
            ++counters[kShipTransports];
        else if (type.IsSub())
            ++counters[kShipSubmarines];
        else
            ++counters[kShipOthers];
    }
}
