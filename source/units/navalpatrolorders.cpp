/*
 * Runs the missions that watch a sea area: patrols that tour it and shadow foreign fleets, and
 * interceptions that wait in port and sail out against enemies. Both keep the watched unit as a
 * reference in their common base, which also reads it back from the save. Each hour a fleet out of
 * battle first checks its damage and retreats if need be; otherwise it takes one step of its
 * mission. A patrol renews its choice of target every step, while an interception keeps its target
 * until the fleet retreats from battle or the unit is no longer found.
 */
#include "source/units/navalpatrolorders.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/combat/combatmanager.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CProvince* ProvinceOf(int id)
{
    return GetCurrentGameState().GetProvince(id);
}

// The last province of the unit's path; null without one.
CProvince* GetDestination(const CUnit& unit)
{
    return unit.IsMoving() ? ProvinceOf(unit.GetPath().GetTailData()) : nullptr;
}

bool HasFriendlyAgreement(const CCountryTag& from, const CCountryTag& to)
{
    // A missing country or relation counts as no agreement.
    const CCountry* country = CountryOf(from);
    const CDiplomacyStatus* relation = country ? country->GetRelation(to) : nullptr;
    return relation && relation->HasFriendlyAgreement();
}

} // namespace

void CNavalWatchOrder::ReadField(CTokenReader& reader, int key)
{
    // Despite the key's name, the value is a reference to a unit, and an id of another kind
    // refuses the save.
    if (key == kKeywordProvinces)
        ReadUnitReference(reader, m_targetUnit);
    else
        CNavalOrder::ReadField(reader, key);
}

bool CNavalWatchOrder::CanExecute()
{
    const CProvince* target = GetTargetProvince();
    return target && !GetUnit()->IsInCombat() && !target->IsLand() && IsTargetInRange();
}

void CNavalWatchOrder::SetTargetUnit(CUnit* unit)
{
    m_targetUnit = CRef(unit);
}

void CNavalWatchOrder::WriteTarget(CTokenWriter& writer) const
{
    m_targetUnit.Write(writer, kKeywordProvinces);
}

void CPatrolOrder::WriteFields(CTokenWriter& writer)
{
    CNavalOrder::WriteFields(writer);
    WriteTarget(writer);
    // Saved so that a loaded patrol goes on with the next neighbour instead of starting its round
    // again.
    writer.WriteInt(kKeywordTourIndex, m_tourIndex);
}

void CPatrolOrder::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordTourIndex)
        reader.ReadInt(m_tourIndex);
    else
        CNavalWatchOrder::ReadField(reader, key);
}

bool CPatrolOrder::HourlyUpdate()
{
    const CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    // A battle neither ends the patrol nor lets it set a course; it resumes when the fighting is
    // over.
    if (fleet.IsInCombat())
        return true;
    if (ShouldRetreat())
        RetreatToNearestNavalBase();
    else
        PatrolStep();
    return true;
}

void CPatrolOrder::PatrolStep()
{
    if (const CUnit* target = GetTargetUnit()) {
        // While the shadowed fleet stands still, this one holds its place too, and the tour goes
        // on only once there is no target.
        if (target->IsMoving())
            FollowTarget(*target);
    } else {
        TourTargetArea(m_tourIndex, false);
    }
    // The search comes after the course is set, so its result takes effect on the next step.
    SearchShadow();
}

void CPatrolOrder::FollowTarget(const CUnit& target)
{
    CUnit& fleet = *GetUnit();
    CProvince* destination = GetDestination(target);
    // Without this test a new path would be laid every hour although the fleet is already bound
    // for the same province.
    if (!destination || GetDestination(fleet) == destination)
        return;
    CList<int> path;
    if (CPathFind::FindPath(CPathFind(), &fleet, fleet.GetLocationProvince(), destination, path))
        fleet.AddMovementProgress(path, true);
}

bool CPatrolOrder::MayShadow(const CUnit& other) const
{
    const CUnit& fleet = *GetUnit();
    // The range test concerns the order's target province, not the other fleet: once that province
    // is out of the base's range, nothing is shadowed at all.
    return &other != &fleet && other.IsNavy() && !(other.GetOwner() == fleet.GetOwner()) &&
           !HasFriendlyAgreement(other.GetOwner(), fleet.GetOwner()) && CCombatManager::GetAttackOdds(fleet, other) &&
           IsTargetInRange();
}

void CPatrolOrder::SearchShadow()
{
    CUnit* before = GetTargetUnit();
    // The old mark is cleared before the search. Done afterwards, it would wipe the mark of a
    // fleet that has just been chosen again.
    if (before) {
        before->SetShadowed(false);
        SetTargetUnit(nullptr);
    }
    const CProvince* location = GetUnit()->GetLocationProvince();
    if (!location)
        return;
    // The first fleet in the province's list that qualifies is taken, whatever its strength, so
    // the target can change while the former one is still present.
    for (const auto* node = location->GetUnits().GetHead(); node; node = node->next) {
        CUnit& other = *node->value;
        if (!MayShadow(other))
            continue;
        SetTargetUnit(&other);
        other.SetShadowed(true);
        // Compared with the former target so that the player is told once when shadowing begins,
        // not every hour it lasts.
        if (&other != before && GetUnit()->GetOwner() == GetCurrentGameState().GetPlayerCountry())
            ReportShadow(other);
        return;
    }
}

void CPatrolOrder::ReportShadow(const CUnit& shadowed) const
{
    const CUnit& fleet = *GetUnit();
    const CCountry* owner = fleet.GetOwnerCountry();
    const CProvince* where = shadowed.GetLocationProvince();
    CMessageHandler::GetInstance().ShowMessageOfTypeWithoutDialog(
        "PATROLTRACK", fleet.GetOwner(), shadowed.GetOwner(),
        {{"MONARCHTITLE", owner ? owner->GetRulerTitle() : CString()},
         {"OUR_FLEET", fleet.GetName()},
         {"OTHER", shadowed.GetName()},
         {"OTHERS", shadowed.GetName()},
         {"PROV", NameOrEmpty(where)}});
}

CString CPatrolOrder::GetStatusText() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ORDER_PATROL_S", "ACTION",
                            Localised(GetTargetUnit() ? "PATROL_SHADOW" : "PATROL_SEARCH"));
}

int CPatrolOrder::GetType() const
{
    return kKeywordPatrol;
}

void CNavalInterceptOrder::WriteFields(CTokenWriter& writer)
{
    CNavalOrder::WriteFields(writer);
    // The key is left out when there is no target, and the order then reads back with its
    // reference unset.
    if (GetTargetUnit())
        WriteTarget(writer);
}

void CNavalInterceptOrder::OnStart()
{
    // The mission starts from port because Hunt looks for a new target only while the fleet is at
    // base.
    if (!GetUnit()->IsAtBase())
        ReturnToBase();
}

bool CNavalInterceptOrder::HourlyUpdate()
{
    const CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    // A fleet on its way home is not diverted; it hunts again once the return is over.
    if (!fleet.IsInCombat() && !IsReturningToBase())
        Hunt();
    return true;
}

void CNavalInterceptOrder::Hunt()
{
    CUnit& fleet = *GetUnit();
    // Damage comes before everything else: a battered fleet neither looks for a target nor goes on
    // chasing one.
    if (ShouldRetreat()) {
        RetreatToNearestNavalBase();
        return;
    }
    if (!GetTargetUnit() && !fleet.IsAtBase())
        ReturnToBase();
    // The target is dropped before the search below, so a beaten fleet does not go straight back
    // after the same enemy. It can choose again only at base.
    if (fleet.IsRetreating()) {
        SetTargetUnit(nullptr);
        ReturnToBase();
    }
    if (!GetTargetUnit() && fleet.IsAtBase())
        LookForTarget();
    CUnit* target = GetTargetUnit();
    if (!target || fleet.IsInCombat())
        return;
    if (!fleet.IsInRangeOfBase(target->GetLocation()))
        ReturnToBase();
    Chase(*target);
}

void CNavalInterceptOrder::LookForTarget()
{
    CUnit& fleet = *GetUnit();
    CProvince* area = GetTargetProvince();
    if (!area)
        return;
    // The target province is searched first, then its neighbours in their listed order, and the
    // first province with a match wins. A stronger enemy further down the list is not considered.
    // Land neighbours give nothing, as FindInterceptTarget returns null for them.
    CUnit* found = FindInterceptTarget(fleet, *area);
    for (const CAdjacency& adjacency : area->GetTemplate()->GetAdjacencies()) {
        if (found)
            break;
        if (const CProvince* neighbour = ProvinceOf(adjacency.province))
            found = FindInterceptTarget(fleet, *neighbour);
    }
    if (!found)
        return;
    SetTargetUnit(found);
    SailTo(found->GetLocationProvince());
}

// A target in port is out of reach: the fleet goes home.
void CNavalInterceptOrder::Chase(CUnit& target)
{
    const CUnit& fleet = *GetUnit();
    // A leg under way is finished before a new course is set, so the pursuit is corrected only
    // when the fleet stands still.
    if (fleet.IsMoving())
        return;
    if (target.IsMoving()) {
        // The fleet heads for where the target is going, not for where it is now, to meet it at
        // the end of its path.
        SailTo(GetDestination(target));
        return;
    }
    CProvince* where = target.GetLocationProvince();
    if (where && where->IsLand())
        ReturnToBase();
    else
        SailTo(where);
}

CString CNavalInterceptOrder::GetStatusText() const
{
    // Having a target takes precedence: a fleet that is sailing home but still has one is shown as
    // attacking.
    const char* state = GetTargetUnit() ? "INTERCEPT_ATTACK" : IsReturningToBase() ? "INTERCEPT_RETURN"
                                                                                    : "INTERCEPT_WAITING";
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ORDER_INTERCEPT_S", "STATE", Localised(state));
}

int CNavalInterceptOrder::GetType() const
{
    return kKeywordIntercept;
}
