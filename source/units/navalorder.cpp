/*
 * Carries out fleet missions on top of the common order: it saves and loads the naval settings,
 * sets courses by sea, judges damage and picks enemies worth intercepting. CNavalOrder supplies
 * the shared steps, and the rebase, reserve and join missions combine them in their hourly
 * updates. There a true result keeps the mission going and a false one ends it. Helpers that set a
 * course return quietly when no path is found, so a mission simply tries again on a later update.
 * The saved block depends on key order, because two keys appear twice with different meanings.
 */
#include "source/units/navalorder.h"

#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/combat/combatmanager.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/units/orderkinds.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

bool HasNavalBase(const CProvince& province)
{
    // A building whose level has dropped to zero counts as no base.
    const CProvinceBuilding* building = province.GetNavalBaseBuilding();
    return building && building->GetLevel() > CFixedPoint();
}

namespace {

// Damage fractions above which a ship counts as damaged, by stance.
const CFixedPoint kAggressiveDamageLimit = CFixedPoint(0.5f);
// At a loss of 0.2, a ship is damaged under the passive stance but still sound under the other two
// limits.
const CFixedPoint kPassiveDamageLimit = CFixedPoint(0.1f);
const CFixedPoint kOtherDamageLimit = CFixedPoint(0.25f);
// Sea distances from here on mean no way by sea.
constexpr int kUnreachableDistance = 999999000;

// Any stance other than aggressive or passive falls to the middle limit of 0.25.
CFixedPoint DamageLimit(int stance)
{
    if (stance == kStanceAggressive)
        return kAggressiveDamageLimit;
    return stance == kStancePassive ? kPassiveDamageLimit : kOtherDamageLimit;
}

bool IsAtWar(const CCountryTag& from, const CCountryTag& to)
{
    // An unknown country or a missing relation counts as peace.
    const CCountry* country = CountryOf(from);
    const CDiplomacyStatus* relation = country ? country->GetRelation(to) : nullptr;
    return relation && relation->GetWar();
}

// The owner alone, or every member of the owner's faction.
std::vector<CCountryTag> GetRetreatCountries(const CCountryTag& owner)
{
    const CCountry* country = CountryOf(owner);
    const CFaction* faction = country ? country->GetFaction() : nullptr;
    // With a valid faction the owner is not added separately; it is covered through the member
    // list.
    if (!faction || !faction->IsValid())
        return {owner};
    std::vector<CCountryTag> members;
    for (const auto* node = faction->GetMembers().GetHead(); node; node = node->next)
        members.push_back(node->value);
    return members;
}

bool IsBaseIn(const CUnit& fleet, const CProvince& province)
{
    return fleet.GetBase() && fleet.GetBase()->GetProvince() == &province;
}

bool IsFleetIn(const CUnit& fleet, const CProvince& province)
{
    return fleet.GetLocation() == province.GetId();
}

} // namespace

void CNavalOrder::WriteFields(CTokenWriter& writer)
{
    // The base keys must come first: ReadField tells the base's "return_to_base" and "priority"
    // from the naval ones only by which comes earlier in the block.
    COrder::WriteFields(writer);
    writer.WriteBool(kKeywordReturnToBase, m_navalReturn);
    writer.WriteInt(kKeywordPriority, m_navalPriority);
    writer.WriteInt(kKeywordCapital, m_capital);
    writer.WriteInt(kKeywordSubUnit, m_subUnit);
    writer.WriteInt(kKeywordOther, m_other);
}

void CNavalOrder::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordReturnToBase:
        // The flag records that the base has already had its value, so the first occurrence goes
        // to COrder and later ones to the naval field. The flags are not reset here, so one order
        // object reads one block.
        if (m_baseReturnRead)
            reader.ReadBool(m_navalReturn);
        else
            COrder::ReadField(reader, key);
        m_baseReturnRead = true;
        break;
    case kKeywordPriority:
        if (m_basePriorityRead)
            reader.ReadInt(m_navalPriority);
        else
            COrder::ReadField(reader, key);
        m_basePriorityRead = true;
        break;
    case kKeywordCapital:
        reader.ReadInt(m_capital);
        break;
    case kKeywordSubUnit:
        reader.ReadInt(m_subUnit);
        break;
    case kKeywordOther:
        reader.ReadInt(m_other);
        break;
    default:
        COrder::ReadField(reader, key);
        break;
    }
}

bool CNavalOrder::IsTargetInRange() const
{
    // An order without a target province counts as out of range, and the test also keeps GetId
    // from being called on null.
    return GetTargetProvince() && GetUnit()->IsInRangeOfBase(GetTargetProvince()->GetId());
}

CString CNavalOrder::GetStatusText() const
{
    return OrderNameKey(GetOrderTypeIndex(GetType())) + " :" +
           (NameOrEmpty(GetTargetProvince()));
}

void CNavalOrder::ClearReturnAtBase()
{
    if (GetUnit()->IsAtBase())
        m_navalReturn = false;
}

bool CNavalOrder::StandsIn(const CProvince* province) const
{
    // A null province never matches, even when the fleet itself has no location province.
    return province && GetUnit()->GetLocationProvince() == province;
}

void CNavalOrder::SailTo(CProvince* province)
{
    CUnit& fleet = *GetUnit();
    // Standing in the province already is no error; the fleet just gets no new path.
    if (!province || StandsIn(province) || !fleet.CanMoveTo(*province))
        return;
    CList<int> path;
    // The movement changes only when a path was found; otherwise the fleet keeps whatever it was
    // doing.
    if (CPathFind::FindPath(CSafeNavalPathFind(), &fleet, fleet.GetLocationProvince(), province, path))
        fleet.AddMovementProgress(path, true);
}

void CNavalOrder::SailPlainTo(CProvince* province)
{
    CUnit& fleet = *GetUnit();
    if (!province || StandsIn(province) || !fleet.CanMoveTo(*province))
        return;
    CList<int> path;
    // Differs from SailTo only in the path finder, CPathFind instead of CSafeNavalPathFind.
    if (CPathFind::FindPath(CPathFind(), &fleet, fleet.GetLocationProvince(), province, path))
        fleet.AddMovementProgress(path, true);
}

// The caller keeps the index between calls, and it names the neighbour to visit next. With three
// neighbours, calls at index 0, 1 and 2 head for each in turn, and the call at 3 resets it to 0
// and heads back to the target.
void CNavalOrder::TourTargetArea(int& index, bool baseIsOutside)
{
    CUnit& fleet = *GetUnit();
    CProvince* target = GetTargetProvince();
    // A leg under way is finished first, so the hourly callers do not skip neighbours while the
    // fleet is still sailing.
    if (!target || fleet.IsMoving())
        return;
    const std::vector<CAdjacency>& adjacencies = target->GetTemplate()->GetAdjacencies();
    // A port next to the target would pass as part of the area. With baseIsOutside set, a fleet
    // lying at base sails to the target first instead of starting the round from port.
    const bool inArea = (StandsIn(target) || target->GetTemplate()->IsAdjacentTo(fleet.GetLocation())) &&
                        !(baseIsOutside && fleet.IsAtBase());
    if (!inArea) {
        SailTo(target);
        return;
    }
    const int count = static_cast<int>(adjacencies.size());
    // Testing with >= also catches a saved index beyond the present list, and a target without
    // neighbours.
    if (index >= count) {
        index = 0;
        SailTo(target);
        return;
    }
    CProvince* next = GetCurrentGameState().GetProvince(adjacencies[static_cast<std::size_t>(index)].province);
    // The index moves on before the land test, so a land neighbour uses up one call without a move
    // instead of stopping the tour there for good.
    ++index;
    if (next && !next->IsLand())
        SailTo(next);
}

bool CNavalOrder::ShouldRetreat() const
{
    const CUnit& fleet = *GetUnit();
    if (GetCurrentGameState().IsAIControlled(fleet.GetOwner()))
        return false;
    // The loss is a fraction of the definition's default strength, and a ship exactly at the limit
    // is still sound. With a default of 10 and a strength of 7, the loss is 0.3: damaged at the
    // 0.25 limit, sound at 0.5.
    const CFixedPoint limit = DamageLimit(GetStance());
    int damaged = 0;
    int sound = 0;
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        const CFixedPoint maximum = node->value->GetDefinition().GetDefaultStrength();
        const CFixedPoint loss = (maximum - node->value->GetStrength()) / maximum;
        if (limit < loss)
            ++damaged;
        else
            ++sound;
    }
    // A tie means retreat: two damaged ships out of four are enough, one out of three is not.
    return damaged >= sound;
}

void CNavalOrder::RetreatToNearestNavalBase()
{
    CUnit& fleet = *GetUnit();
    CProvince* location = fleet.GetLocationProvince();
    if (!location || fleet.IsInCombat() || fleet.IsMoving() || location->IsLand())
        return;
    CCurrentGameState& state = GetCurrentGameState();
    CProvince* nearest = nullptr;
    // Starting from the unreachable distance means that a base with no way by sea can never be
    // picked. The strict comparison below keeps the first of equally near bases.
    int best = kUnreachableDistance;
    for (const CCountryTag& tag : GetRetreatCountries(fleet.GetOwner())) {
        const CCountry* country = CountryOf(tag);
        if (!country)
            continue;
        for (const auto* node = country->GetNavalBases().GetHead(); node; node = node->next) {
            CProvince* base = state.GetProvince(node->value);
            if (!base)
                continue;
            const int distance = base->GetNavalDistanceTo(*location).GetRaw();
            if (distance < best) {
                best = distance;
                nearest = base;
            }
        }
    }
    CList<int> path;
    // Only the nearest base is tried. When none was found, or no safe path leads there, the fleet
    // stays where it is.
    if (nearest && CPathFind::FindPath(CSafeNavalPathFind(), &fleet, location, nearest, path))
        fleet.AddMovementProgress(path, true);
}

CUnit* FindInterceptTarget(const CUnit& fleet, const CProvince& province)
{
    if (province.IsLand())
        return nullptr;
    // A unit with a higher combat value than the fleet is passed over, while an equal one still
    // qualifies. Among those left, strength decides: with strengths 5, 8 and 8 the second is
    // returned.
    const CFixedPoint combatValue = fleet.GetCombatValue();
    CUnit* best = nullptr;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        if (!IsAtWar(unit.GetOwner(), fleet.GetOwner()) || !CCombatManager::GetAttackOdds(fleet, unit) ||
            combatValue < unit.GetCombatValue())
            continue;
        if (!best || best->GetStrength() < unit.GetStrength())
            best = &unit;
    }
    return best;
}

void ReadUnitReference(CTokenReader& reader, CRef& reference)
{
    reference.Read(reader);
    const CID& id = reference.GetID();
    // A default id means no unit and is accepted. Only the type is checked, not whether such a
    // unit exists.
    if (id == CID() || id.type == CUnit::kIdType)
        return;
    throw CFileException(__LINE__, __FILE__,
                         "reference to object type " + CString::FromInt(static_cast<int>(id.type)) +
                             " where a unit belongs, in file " + reader.GetFileName() + " near line " +
                             CString::FromInt(reader.GetLineNumber()));
}

bool CRebaseOrder::CanExecute()
{
    const CUnit& fleet = *GetUnit();
    const CProvince* target = GetTargetProvince();
    const CCountry* owner = CountryOf(fleet.GetOwner());
    // The base may belong to a friendly country, and unlike CReserveOrder no range is asked for.
    return target && owner && !fleet.IsInCombat() && HasNavalBase(*target) &&
           owner->IsFriend(target->GetController(), false);
}

void CRebaseOrder::OnStart()
{
    if (HasStartCome())
        PlanMoveToTarget();
}

bool CRebaseOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    CProvince* target = GetTargetProvince();
    if (!fleet.GetBase() || !target)
        return false;
    ClearReturnAtBase();
    // The base is changed before the arrival test below, so a fleet already lying in the target
    // province still gets its new base before the order ends.
    if (!IsBaseIn(fleet, *target))
        fleet.SetBase(target->GetNavalBase());
    if (IsFleetIn(fleet, *target))
        return false;
    return MoveFromStartHour();
}

int CRebaseOrder::GetType() const
{
    return kKeywordRebase;
}

bool CReserveOrder::CanExecute()
{
    const CUnit& fleet = *GetUnit();
    const CProvince* target = GetTargetProvince();
    // Stricter than a rebase: the fleet's own country must control the port, and it must be in
    // range.
    return target && !fleet.IsInCombat() && HasNavalBase(*target) && target->GetController() == fleet.GetOwner() &&
           IsTargetInRange();
}

void CReserveOrder::OnStart()
{
    CUnit& fleet = *GetUnit();
    CProvince* target = GetTargetProvince();
    if (!target)
        return;
    // The base has to be set before ReturnToBase, so that the way home leads to the target and not
    // to the former base.
    if (!IsBaseIn(fleet, *target))
        fleet.SetBase(target->GetNavalBase());
    if (!IsFleetIn(fleet, *target))
        ReturnToBase();
}

bool CReserveOrder::HourlyUpdate()
{
    const CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    ClearReturnAtBase();
    if (IsReturningToBase())
        return true;
    // Once the return is over, the mission lasts as long as the fleet lies still in the target
    // province. Setting out or lying elsewhere ends it.
    return !fleet.IsMoving() && GetTargetProvince() && IsFleetIn(fleet, *GetTargetProvince());
}

int CReserveOrder::GetType() const
{
    return kKeywordReserves;
}

void CJoinFleetOrder::WriteFields(CTokenWriter& writer)
{
    CNavalOrder::WriteFields(writer);
    m_targetFleet.Write(writer, kKeywordJoinFleet);
}

void CJoinFleetOrder::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordJoinFleet)
        m_targetFleet.Read(reader);
    else
        CNavalOrder::ReadField(reader, key);
}

// Only another fleet of the same country: the merge refuses any other, and
// the joining fleet would be deleted with its ships.
CNavy* CJoinFleetOrder::GetTargetFleet() const
{
    CNavy* target = m_targetFleet.ResolveAs<CNavy>();
    const CUnit* fleet = GetUnit();
    // A fleet must not pass as its own target, since HourlyUpdate would then merge it with itself.
    if (!target || !fleet || target == fleet || target->GetOwner().GetIndex() != fleet->GetOwner().GetIndex())
        return nullptr;
    return target;
}

void CJoinFleetOrder::Chase()
{
    const CNavy* target = GetTargetFleet();
    if (!target)
        return;
    CUnit& fleet = *GetUnit();
    // Setting out would leave a battle without breaking off.
    if (fleet.IsInCombat())
        return;
    CProvince* where = target->GetLocationProvince();
    // Under way, the end of the path counts, not the present place. If the target moves from
    // province 12 to 15 while this fleet is bound for 12, the two differ and a new path is laid.
    const bool there = fleet.IsMoving() ? fleet.GetPath().GetTailData() == target->GetLocation()
                                        : fleet.GetLocation() == target->GetLocation();
    if (!there) {
        CList<int> path;
        if (CPathFind::FindPath(CPathFind(), &fleet, fleet.GetLocationProvince(), where, path))
            fleet.AddMovementProgress(path, true);
    }
    // The order's target province follows the other fleet, so the range test in CanExecute and
    // anything else reading it uses the latest place.
    SetTargetProvince(where);
}

void CJoinFleetOrder::OnStart()
{
    if (!GetTargetFleet())
        m_targetFleet = CRef(LookupPersistentObject(GetTargetId()));
    Chase();
}

void CJoinFleetOrder::DailyUpdate()
{
    // The course is corrected once a day, while HourlyUpdate only checks whether the two fleets
    // have met.
    Chase();
}

// The target takes the ships where both stand; this fleet, emptied, goes
// after the hour.
bool CJoinFleetOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    // A fleet ordered home has arrived, so the order ends here before any merge can take place.
    if (IsNavalReturn() && fleet.IsAtBase()) {
        ClearReturnAtBase();
        return false;
    }
    CNavy* target = GetTargetFleet();
    if (!target) {
        ReturnToBase();
        return false;
    }
    if (target->GetLocation() != fleet.GetLocation())
        return true;
    target->Merge(fleet);
    // The count is checked because Merge can refuse: a fleet that still has ships must not be
    // deleted. The order ends in either case.
    if (fleet.GetSubUnitCount() == 0)
        GetCurrentGameState().QueueUnitForDeletion(fleet);
    return false;
}

CString CJoinFleetOrder::GetStatusText() const
{
    const CNavy* target = GetTargetFleet();
    return target ? GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ORDER_JOIN_FLEET_S", "NAME", target->GetName())
                  : CString();
}

int CJoinFleetOrder::GetType() const
{
    return kKeywordJoinFleet;
}
