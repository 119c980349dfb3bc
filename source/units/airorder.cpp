/*
 * Gives the air missions their common parts: saving, readiness, flying hours, flight along a path
 * and two strike cycles. A strike mission's hour goes through RunProvinceStrikeHour or
 * RunUnitStrikeHour, which run the cycle and then the shared HourlyUpdate. The cycles take a
 * current target from PickBestTarget while in the base's province, fly there and return. While the
 * group is returning they do nothing, until HourlyUpdate finds it in its base's province and
 * clears that state.
 */
#include "source/units/airorder.h"

#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

CFixedPoint StanceLimit(int stance, EMilitaryDefine aggressive, EMilitaryDefine defensive,
                        EMilitaryDefine passive)
{
    if (stance == kStanceAggressive)
        return MilitaryDefine(aggressive);
    // A stance that is neither aggressive nor passive gets the defensive limit.
    return MilitaryDefine(stance == kStancePassive ? passive : defensive);
}

// Reads the flag one way only, from the first country towards the second. A null tag, a missing
// country or a missing relation counts as no war.
bool HasWarFlag(const CCountryTag& from, const CCountryTag& to)
{
    const CCountry* country = from.IsNull() ? nullptr : from.GetCountry();
    const CDiplomacyStatus* relation = country ? country->GetRelation(to) : nullptr;
    return relation && relation->GetWar();
}

const CKovDate& Now()
{
    return GetCurrentGameState().GetDate();
}

} // namespace

CAirOrder::CAirOrder(CUnit* unit, CProvince* home) : COrder(unit, home)
{
    // The table must have its full size before the count, since CountWingsByType skips indices
    // beyond it. ReadField likewise accepts only types that fit into it.
    m_requestedWings.assign(GetSubUnitDataBase().GetCount(), 0);
    CountWingsByType(m_requestedWings);
}

void CAirOrder::WriteFields(CTokenWriter& writer)
{
    COrder::WriteFields(writer);
    writer.WriteBool(kKeywordReturnToBase, IsReturningToBase());
    writer.WriteInt(kKeywordPriority, GetPriority());
    for (const CProvince* province : m_targets)
        writer.WriteInt(kKeywordProvinces, province->GetId());
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    for (int index = 0; index < types.GetCount() && index < static_cast<int>(m_requestedWings.size()); ++index) {
        const CSubUnitDefinition& type = *types.GetByIndex(index);
        // Zero counts are written too, so that loading replaces whatever the constructor counted
        // from the unit. A group given 4 wings that now has 3 is thus restored with 4 requested.
        if (type.IsAir())
            writer.WriteFixedPointNamed(type.GetKey(), CFixedPoint(m_requestedWings[index]));
    }
    if (m_currentTarget)
        writer.WriteInt(kKeywordCurrentTarget, m_currentTarget->GetId());
}

void CAirOrder::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordProvinces:
        m_targets.push_back(ReadOrderProvince(reader));
        return;
    case kKeywordCurrentTarget:
        m_currentTarget = ReadOrderProvince(reader);
        return;
    default:
        break;
    }
    // Wing counts are saved under the key of their sub-unit type rather than a fixed keyword, so
    // the key's text is looked up. What matches no type goes on to COrder.
    const CSubUnitDefinition* type = GetSubUnitDataBase().FindByKey(CString(reader.GetKey().text));
    if (type && type->GetIndex() >= 0 && type->GetIndex() < static_cast<int>(m_requestedWings.size())) {
        ReadWings(reader, type->GetIndex());
        return;
    }
    COrder::ReadField(reader, key);
}

void CAirOrder::ReadWings(CTokenReader& reader, int index)
{
    CFixedPoint wings;
    reader.ReadFixedPoint(wings);
    m_requestedWings[index] = wings.GetTruncated();
}

void CAirOrder::OnStart()
{
    if (GetUnit()->GetBase() && !IsInBaseProvince())
        ReturnToBase();
}

bool CAirOrder::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    if (!unit.GetBase())
        return false;
    if (!IsReturningToBase()) {
        if (unit.GetLocationProvince())
            CheckFlyingHours(*unit.GetLocationProvince());
        // The check of the flying hours may just have turned the group home, so the state is read
        // again.
        if (!IsReturningToBase())
            return true;
    }
    if (IsInBaseProvince()) {
        // Back at the base the group is free for another sortie, unless the end date has passed;
        // then false ends the mission.
        SetReturningToBase(false);
        return !IsPastEndDate();
    }
    // A group that is still on its way home but has no path, for instance after a fight, is sent
    // off again.
    if (!unit.IsMoving() && !unit.IsInCombat())
        ReturnToBase();
    return true;
}

void CAirOrder::AddTargetProvince(CProvince* province)
{
    if (province && IsValidTarget(*province) && !HoldsTarget(province))
        m_targets.push_back(province);
}

bool CAirOrder::IsInRange(const CProvince& province) const
{
    return GetUnit()->IsInRangeOfBase(province.GetId());
}

bool CAirOrder::HoldsTarget(const CProvince* province) const
{
    return std::find(m_targets.begin(), m_targets.end(), province) != m_targets.end();
}

bool CAirOrder::IsReady() const
{
    if (Now() < GetStartDate())
        return false;
    const CUnit& unit = *GetUnit();
    const int stance = GetStance();
    // Strength is judged as a share of the maximum: 30 of 40 gives 0.75. That still passes a limit
    // of 0.75, since only a lower value fails.
    const CFixedPoint strength = unit.GetStrength() / unit.GetMaxStrength();
    if (strength < StanceLimit(stance, kMilitaryAggressiveStrengthLimit, kMilitaryDefensiveStrengthLimit,
                               kMilitaryPassiveStrengthLimit))
        return false;
    // Organisation is measured in the same way, against the unit's default organisation statistic.
    const CFixedPoint organisation =
        unit.GetAverageOrganisation() / unit.GetStatistics().GetStatistic(kStatDefaultOrganisation);
    return !(organisation < StanceLimit(stance, kMilitaryAggressiveOrganisationLimit,
                                        kMilitaryDefensiveOrganisationLimit, kMilitaryPassiveOrganisationLimit));
}

void CAirOrder::CountWingsByType(std::vector<int>& counts) const
{
    // The constructor counts through here as well, so an order without a unit simply keeps its
    // counts at 0.
    if (!GetUnit())
        return;
    for (const auto* node = GetUnit()->GetSubUnitList().GetHead(); node; node = node->next) {
        const int index = node->value->GetDefinition().GetIndex();
        if (node->value->IsWing() && index >= 0 && index < static_cast<int>(counts.size()))
            ++counts[index];
    }
}

std::vector<int> CAirOrder::GetMissingWings() const
{
    std::vector<int> missing = m_requestedWings;
    std::vector<int> held(missing.size(), 0);
    CountWingsByType(held);
    // The difference is not clamped: 4 given and 3 held leaves 1 missing, while 2 given and 3 held
    // leaves -1.
    for (std::size_t index = 0; index < missing.size(); ++index)
        missing[index] -= held[index];
    return missing;
}

bool CAirOrder::AllowsFlyingAt(const CProvince& province, const CGregorianDate& date) const
{
    // Setting 0 allows daylight only, 1 allows night only, and other values allow both.
    switch (GetTime()) {
    case 0:
        return !province.IsNightAt(date);
    case 1:
        return province.IsNightAt(date);
    default:
        return true;
    }
}

bool CAirOrder::CheckFlyingHours(const CProvince& province)
{
    if (AllowsFlyingAt(province, Now()))
        return true;
    // Away from its base the group turns home. In the base's province there is nowhere to return
    // to, so only a departure under way is stopped.
    if (!IsInBaseProvince())
        ReturnToBase();
    else if (GetUnit()->IsMoving())
        GetUnit()->EnterProvince(false);
    return false;
}

void CAirOrder::AvoidForbiddenArrival(const CProvince& destination)
{
    // Must run after the path has been given, because the estimated arrival depends on it. A group
    // limited to daylight that would arrive after dark is turned back, even if it is light now.
    if (AllowsFlyingAt(destination, GetUnit()->GetEstimatedArrival()))
        return;
    if (!IsInBaseProvince())
        ReturnToBase();
    else if (GetUnit()->IsMoving())
        GetUnit()->EnterProvince(false);
}

void CAirOrder::FlyToHomeProvince()
{
    CProvince* home = GetTargetProvince();
    if (!HasFuel() || !home)
        return;
    if (FlyTo(*home))
        AvoidForbiddenArrival(*home);
}

bool CAirOrder::FlyTo(CProvince& province)
{
    CUnit& unit = *GetUnit();
    CList<int> path;
    // The search starts where the unit stands. If it fails, the unit's present movement is left
    // untouched, and callers take false to mean that no new flight has begun.
    if (!CPathFind::FindPath(CPathFind(), &unit, unit.GetLocationProvince(), &province, path))
        return false;
    unit.AddMovementProgress(path, true);
    return true;
}

void CAirOrder::FlyToCurrentTarget()
{
    if (m_currentTarget && FlyTo(*m_currentTarget))
        AvoidForbiddenArrival(*m_currentTarget);
}

bool CAirOrder::IsInBaseProvince() const
{
    const CUnitBase* base = GetUnit()->GetBase();
    // Without the check of the base's province, a base and a unit that both have none would
    // compare as equal.
    return base && base->GetProvince() && base->GetProvince() == GetUnit()->GetLocationProvince();
}

bool CAirOrder::HasFuel() const
{
    return GetUnit()->GetFuel() > CFixedPoint();
}

bool CAirOrder::IsPastEndDate() const
{
    // The end date itself still belongs to the mission; only a later time is past it.
    return GetEndDate() < Now();
}

CProvince* CAirOrder::GetProvinceAfter(CProvince* province) const
{
    if (m_targets.empty())
        return province;
    // Handling the last province here keeps the step to the following entry below inside the list.
    // For targets A, B and C, null gives A, A gives B and C gives A.
    if (!province || province == m_targets.back())
        return m_targets.front();
    const auto found = std::find(m_targets.begin(), m_targets.end(), province);
    return found == m_targets.end() ? province : *(found + 1);
}

void CAirOrder::RunProvinceStrike()
{
    CUnit& unit = *GetUnit();
    if (IsReturningToBase() || unit.IsInCombat())
        return;
    if (unit.IsInBombing()) {
        // Dropping the target during the bombing means the cycle finds none afterwards: in the
        // field the group then goes home, and at the base it chooses anew.
        m_currentTarget = nullptr;
        return;
    }
    if (!IsReady())
        ReturnToBase();
    if (!HasFuel() || unit.IsMoving())
        return;
    if (unit.GetBombingMarker() > 0)
        ReturnToBase();
    if (IsPastEndDate())
        ReturnToBase();
    if (!m_currentTarget) {
        // Targets are chosen only in the base's province. A group in the field without a target
        // does not look for one but turns back.
        if (IsInBaseProvince()) {
            if (IsReady())
                m_currentTarget = PickBestTarget();
            else
                ReturnToBase();
        }
        if (!m_currentTarget) {
            ReturnToBase();
            return;
        }
    }
    // The group has reached its target and is neither fighting nor bombing there, so it heads home
    // instead of asking for a path to where it stands.
    if (unit.GetLocationProvince() == m_currentTarget && unit.GetBase()) {
        ReturnToBase();
        return;
    }
    FlyToCurrentTarget();
}

void CAirOrder::RunUnitStrike()
{
    CUnit& unit = *GetUnit();
    if (IsReturningToBase() || unit.IsInCombat() || unit.IsInBombing())
        return;
    if (!IsReady())
        ReturnToBase();
    if (!HasFuel() || unit.IsMoving())
        return;
    if (IsPastEndDate())
        ReturnToBase();
    if (unit.GetBombingMarker() > 0) {
        ReturnToBase();
        return;
    }
    // Provinces that are not land always qualify, while land must belong to an enemy.
    const auto isHostile = [this](const CProvince& province) {
        return !province.IsLand() || IsEnemyOwned(province);
    };
    // The target is tested again in each step, since a land province may change its owner while
    // the group is on its way.
    if (!m_currentTarget || !isHostile(*m_currentTarget)) {
        if (IsInBaseProvince()) {
            if (IsReady())
                m_currentTarget = PickBestTarget();
            else
                ReturnToBase();
        }
        if (!m_currentTarget || !isHostile(*m_currentTarget))
            ReturnToBase();
        // A newly picked target is not flown to until a later hour's step, whereas the province
        // strike sets off in the same one.
        return;
    }
    if (unit.GetLocationProvince() == m_currentTarget && unit.GetBase()) {
        // At its target the group picks again and may go on from there without landing. It returns
        // once nothing is left to pick or the end date has passed.
        if (!IsPastEndDate()) {
            m_currentTarget = PickBestTarget();
            if (m_currentTarget)
                return;
        }
        ReturnToBase();
        return;
    }
    FlyToCurrentTarget();
}

bool CAirOrder::IsOwnerAtWarWithUs(const CProvince& province) const
{
    return HasWarFlag(province.GetOwner(), GetUnit()->GetOwner());
}

bool CAirOrder::IsAtWarWith(const CCountryTag& other) const
{
    return HasWarFlag(GetUnit()->GetOwner(), other);
}

bool CAirOrder::IsEnemyOwned(const CProvince& province) const
{
    const CCountry* owner = GetUnit()->GetOwnerCountry();
    return owner && owner->IsEnemy(province.GetOwner());
}

bool CAirOrder::RunProvinceStrikeHour()
{
    if (!GetUnit()->GetBase())
        return false;
    RunProvinceStrike();
    // The call names the class to run the shared step directly. A virtual call would reach the
    // mission's own override and, if that override had called this method, recurse without end.
    return CAirOrder::HourlyUpdate();
}

bool CAirOrder::RunUnitStrikeHour()
{
    if (!GetUnit()->GetBase())
        return false;
    RunUnitStrike();
    return CAirOrder::HourlyUpdate();
}

CProvince* CAirOrder::PickHighestScored(const std::function<CFixedPoint(CProvince&)>& score,
                                        const CFixedPoint* floor) const
{
    CProvince* best = nullptr;
    CFixedPoint bestScore = floor ? *floor : CFixedPoint();
    for (CProvince* province : m_targets) {
        if (!IsValidTarget(*province))
            continue;
        const CFixedPoint value = score(*province);
        // Without a floor the first valid province is taken whatever its score, even a negative
        // one, and later ones must be strictly better. Scores of 3, 5 and 5 yield the second
        // province; with a floor of 5 the result is null.
        if ((!best && !floor) || bestScore < value) {
            best = province;
            bestScore = value;
        }
    }
    return best;
}
