/*
 * Chooses and accepts targets for the missions against enemy units and convoys. Interdiction,
 * ground attack and naval strike choose between the next province in turn, from GetProvinceAfter,
 * and the one FindBestScored returns, with the unit's bombing marker helping to decide. GetScore
 * asks the kind's GetEnemyValue only for a watched province other than the current target. The
 * convoy raid ranks provinces by enemy transports instead and keeps an hourly countdown between
 * raids.
 */
#include "source/units/airunitstrikeorders.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/map/province.h"
#include "source/units/unit.h"

namespace {

// Both lie under the zero floor of FindBestScored, so either one rules a province out.
const CFixedPoint kCurrentTargetScore(-10000);
const CFixedPoint kUnwatchedScore(-20000);

bool IsMovingArmy(const CUnit& unit)
{
    return unit.IsMoving();
}

// The unit fights a battle in which the other side still holds units.
bool HasEnemyInCombat(const CUnit& unit)
{
    // A battle missing either side is skipped. A unit not listed among the attackers is taken to
    // be defending, so its opponents are then the attackers.
    for (const auto* node = unit.GetCombats().GetHead(); node; node = node->next) {
        const CCombat& battle = *node->value;
        const CCombatant* attacker = battle.GetAttacker();
        const CCombatant* defender = battle.GetDefender();
        if (!attacker || !defender)
            continue;
        const bool attacking = attacker->GetUnits().Contains(const_cast<CUnit*>(&unit));
        const CCombatant& other = attacking ? *defender : *attacker;
        if (!other.GetUnits().IsEmpty())
            return true;
    }
    return false;
}

} // namespace

void CUnitStrikeOrder::OnStart()
{
    CAirOrder::OnStart();
    RunUnitStrike();
}

CFixedPoint CUnitStrikeOrder::GetScore(const CProvince& province) const
{
    // The current target is tested first, so it gets its own score even when intel on it is low.
    if (&province == GetCurrentTarget())
        return kCurrentTargetScore;
    if (province.GetIntelLevel(GetUnit()->GetOwner()) <= 1)
        return kUnwatchedScore;
    return GetEnemyValue(province);
}

// A best province scores above 0, which also keeps out the current target
// and the provinces not watched.
CProvince* CUnitStrikeOrder::FindBestScored() const
{
    const CFixedPoint floor;
    return PickHighestScored([this](CProvince& province) { return GetScore(province); }, &floor);
}

CFixedPoint CUnitStrikeOrder::SumArmies(const CProvince& province, bool (*counts)(const CUnit&)) const
{
    CFixedPoint total;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        if (!unit.IsArmy() || !IsAtWarWith(unit.GetOwner()))
            continue;
        total = total + unit.GetStrength();
        // The cut applies to the running total: a matching army of 50 followed by a non-matching
        // one of 30 gives 80, then 0.8.
        if (!counts(unit))
            total = total / CFixedPoint(100);
    }
    return total;
}

bool CUnitStrikeOrder::IsWatched(const CProvince& province) const
{
    return province.GetIntelLevel(GetUnit()->GetOwner()) >= 2 && !province.GetUnits().IsEmpty();
}

bool CUnitStrikeOrder::HoldsEnemyArmy(const CProvince& province, bool (*test)(const CUnit&)) const
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        if (unit.IsArmy() && IsAtWarWith(unit.GetOwner()) && test(unit))
            return true;
    }
    return false;
}

bool CAirInterdictionOrder::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && home->IsLand() && IsEnemyOwned(*home);
}

int CAirInterdictionOrder::GetType() const
{
    return kKeywordInterdiction;
}

bool CAirInterdictionOrder::AcceptsProvince(const CProvince* province) const
{
    // The watch test covers the current target too: once intel falls below 2 or the last unit
    // leaves, even that province is refused.
    if (!province || !IsWatched(*province))
        return false;
    return province == GetCurrentTarget() || HoldsEnemyArmy(*province, IsMovingArmy);
}

bool CAirInterdictionOrder::IsValidTarget(CProvince& province) const
{
    return !province.IsLand() || IsOwnerAtWarWithUs(province);
}

CProvince* CAirInterdictionOrder::PickBestTarget()
{
    CProvince* current = GetCurrentTarget();
    CProvince* next = GetProvinceAfter(current);
    // The next province in turn is taken only if it differs from the current target and the
    // bombing marker is above 0; otherwise the best scored one, possibly null, is returned.
    if (next != current && GetUnit()->GetBombingMarker() > 0)
        return next;
    return FindBestScored();
}

CFixedPoint CAirInterdictionOrder::GetEnemyValue(const CProvince& province) const
{
    return SumArmies(province, IsMovingArmy);
}

bool CGroundAttackOrder::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && home->IsLand();
}

int CGroundAttackOrder::GetType() const
{
    return kKeywordGroundAttack;
}

bool CGroundAttackOrder::AcceptsProvince(const CProvince* province) const
{
    if (!province)
        return false;
    // Unlike in interdiction, the current target is accepted before intel or units are looked at.
    if (province == GetCurrentTarget())
        return true;
    return IsWatched(*province) && HoldsEnemyArmy(*province, HasEnemyInCombat);
}

bool CGroundAttackOrder::IsValidTarget(CProvince& province) const
{
    return province.IsLand();
}

CProvince* CGroundAttackOrder::PickBestTarget()
{
    if (GetUnit()->GetBombingMarker() > 0)
        return nullptr;
    CProvince* current = GetCurrentTarget();
    CProvince* next = GetProvinceAfter(current);
    CProvince* best = FindBestScored();
    // The best scored province is used only when the turn yields the current target again. If
    // nothing scores above 0 either, that same current target is returned.
    return !best || next != current ? next : best;
}

CFixedPoint CGroundAttackOrder::GetEnemyValue(const CProvince& province) const
{
    return SumArmies(province, HasEnemyInCombat);
}

bool CNavalStrikeOrder::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && !home->IsLand();
}

int CNavalStrikeOrder::GetType() const
{
    return kKeywordNavalStrike;
}

bool CNavalStrikeOrder::AcceptsProvince(const CProvince* province) const
{
    return province && province == GetCurrentTarget();
}

bool CNavalStrikeOrder::IsValidTarget(CProvince& province) const
{
    return !province.IsLand();
}

CProvince* CNavalStrikeOrder::PickBestTarget()
{
    CProvince* current = GetCurrentTarget();
    CProvince* next = GetProvinceAfter(current);
    // The marker test is the reverse of interdiction's: the turn advances at 0 or below, and a
    // positive marker leads to the scores.
    if (next != current && GetUnit()->GetBombingMarker() <= 0)
        return next;
    return FindBestScored();
}

CFixedPoint CNavalStrikeOrder::GetEnemyValue(const CProvince& province) const
{
    int ships = 0;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsNavy() && IsAtWarWith(node->value->GetOwner()))
            ships += node->value->GetSubUnitCount();
    }
    return CFixedPoint(ships);
}

void CAirConvoyRaid::WriteFields(CTokenWriter& writer)
{
    CUnitStrikeOrder::WriteFields(writer);
    // A pause of 0 is left out, and the field's initial 0 stands in for it on loading. Negative
    // values are written.
    if (m_raidPause != 0)
        writer.WriteInt(kKeywordRaidPause, m_raidPause);
}

void CAirConvoyRaid::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordRaidPause)
        reader.ReadInt(m_raidPause);
    else
        CUnitStrikeOrder::ReadField(reader, key);
}

bool CAirConvoyRaid::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && !home->IsLand();
}

bool CAirConvoyRaid::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    if (!unit.GetBase())
        return false;
    // The countdown runs away from the target too and continues below 0, so a group that arrives
    // late can raid at once. After a raid sets 12, the twelfth update from then reaches 0 and
    // allows the next.
    --m_raidPause;
    if (GetCurrentTarget() && unit.GetLocationProvince() == GetCurrentTarget() && m_raidPause <= 0) {
        unit.RaidConvoys();
        m_raidPause = kRaidPauseHours;
    }
    return RunUnitStrikeHour();
}

int CAirConvoyRaid::GetType() const
{
    return kKeywordAirConvoyRaid;
}

CProvince* CAirConvoyRaid::PickBestTarget()
{
    const CUnit& unit = *GetUnit();
    CProvince* best = nullptr;
    long long bestValue = 0;
    for (CProvince* province : GetTargetProvinces()) {
        if (province == unit.GetLocationProvince())
            continue;
        // Each candidate starts at 1000, so a province without enemy transports can still be
        // chosen; 3 enemy transports make it 4000. The result is null only if the list offers no
        // province other than the group's location.
        long long value = 1000;
        for (const auto* node = province->GetConvoys().GetHead(); node; node = node->next) {
            const CCountryTag& tag = node->value->GetCountryTag();
            const CCountry* owner = tag.IsNull() ? nullptr : tag.GetCountry();
            if (owner && owner->IsEnemy(unit.GetOwner()))
                value += static_cast<long long>(node->value->GetTransports()) * 1000;
        }
        if (!best || bestValue < value) {
            best = province;
            bestValue = value;
        }
    }
    return best;
}
