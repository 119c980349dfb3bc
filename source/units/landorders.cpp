/*
 * Carries out three land-unit orders: a plain move, joining a neighbouring battle and a long
 * redeployment. For each, CanExecute tests the unit and target, OnStart makes the first attempt,
 * and HourlyUpdate carries the order on, returning false once it is finished or cannot go on.
 * Movement waits for the planned start, so an order may exist for hours before the unit stirs.
 */
#include "source/units/landorders.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/combat/combat.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"

namespace {

CProvince* Location(const CUnit& unit)
{
    return GetCurrentGameState().GetProvince(unit.GetLocation());
}

bool IsEnemyOfOwner(const CUnit& unit, const CProvince& province)
{
    // An owner without a country has no enemies here, which fails a support attack but passes the
    // same test for a redeployment.
    const CCountry* owner = CountryOf(unit.GetOwner());
    return owner && owner->IsEnemy(province.GetController());
}

bool IsNextToUnit(const CUnit& unit, const CProvince& province)
{
    const CProvince* location = Location(unit);
    return location && location->GetTemplate()->IsAdjacentTo(province.GetId());
}

CString TextWithProvince(const char* key, const char* variable, const CProvince* province)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, variable,
                            NameOrEmpty(province));
}

} // namespace

bool CMoveOrder::IsTargetInRange() const
{
    // Units other than navies always pass; a navy needs a target, tested first because its id is
    // read next.
    return !GetUnit()->IsNavy() || (GetTargetProvince() && GetUnit()->IsInRangeOfBase(GetTargetProvince()->GetId()));
}

bool CMoveOrder::CanExecute()
{
    CUnit& unit = *GetUnit();
    if (!GetTargetProvince())
        return false;
    if (unit.IsArmy()) {
        // Armies are held to one step and must be out of combat; for other units the range of the
        // base takes the place of both tests.
        if (unit.IsInCombat() || !IsNextToUnit(unit, *GetTargetProvince()))
            return false;
    } else if (!unit.IsInRangeOfBase(GetTargetProvince()->GetId())) {
        return false;
    }
    return unit.CanMoveTo(*GetTargetProvince());
}

void CMoveOrder::OnStart()
{
    if (HasStartCome())
        PlanMoveToTarget();
}

bool CMoveOrder::HourlyUpdate()
{
    // Reaching the target ends the order, as does having no target.
    if (!GetTargetProvince() || GetUnit()->GetLocation() == GetTargetProvince()->GetId())
        return false;
    return MoveFromStartHour();
}

CString CMoveOrder::GetStatusText() const
{
    return TextWithProvince("MOVE_ORDER_D", "WHERE", GetTargetProvince());
}

int CMoveOrder::GetType() const
{
    return kKeywordMoveOrder;
}

void CSupportAttackOrder::WriteFields(CTokenWriter& writer)
{
    COrder::WriteFields(writer);
    // Written only when set; a missing key leaves the member at its default of false on reading.
    if (m_fought)
        writer.WriteBool(kKeywordCombat, true);
}

void CSupportAttackOrder::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCombat)
        reader.ReadBool(m_fought);
    else
        COrder::ReadField(reader, key);
}

bool CSupportAttackOrder::CanExecute()
{
    const CUnit& unit = *GetUnit();
    return GetTargetProvince() && IsEnemyOfOwner(unit, *GetTargetProvince()) && !unit.IsInCombat() &&
           IsNextToUnit(unit, *GetTargetProvince());
}

void CSupportAttackOrder::OnStart()
{
    if (GetUnit()->IsMoving())
        GetUnit()->EnterProvince(false);
}

bool CSupportAttackOrder::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    // An attack delay still running or a start still ahead keeps the order alive without looking
    // at the battle.
    if (unit.GetAttackDelay() > CFixedPoint() || !HasStartCome())
        return true;
    // This test must come before the one on m_fought: the flag is set in the first hour of combat,
    // and checking it first would end the order in the second hour while the fight goes on.
    if (unit.IsInCombat()) {
        m_fought = true;
        return true;
    }
    // Reached only out of combat, so a set flag means the unit's fight is over.
    if (m_fought) {
        // Replaces (and destroys) this order: nothing of it is used after.
        unit.EnterProvince(true);
        return false;
    }
    if (GetTargetProvince() && GetTargetProvince()->HasCombatOfKind(kCombatLand)) {
        // A unit already on its way keeps its route; planning happens only when it stands still.
        if (!unit.IsMoving())
            PlanMoveToTarget();
        return true;
    }
    if (unit.IsMoving())
        unit.EnterProvince(true);
    return true;
}

CString CSupportAttackOrder::GetStatusText() const
{
    return TextWithProvince("SUPPORT_ATTACK_D", "WHERE", GetTargetProvince());
}

int CSupportAttackOrder::GetType() const
{
    return kKeywordSupportAttack;
}

bool CStrategicRedeploymentOrder::CanExecute()
{
    const CUnit& unit = *GetUnit();
    const CProvince* target = GetTargetProvince();
    const CProvince* location = Location(unit);
    // The null tests come first because both provinces are dereferenced later in the chain. Equal
    // capital connections stand for the shared supply network.
    return target && location && !IsEnemyOfOwner(unit, *target) && !unit.IsInCombat() && target != location &&
           target->GetCapitalConnection() == location->GetCapitalConnection();
}

bool CStrategicRedeploymentOrder::Plan()
{
    // Waiting counts as success, so HourlyUpdate keeps the order and calls again the next hour.
    if (!HasStartCome())
        return true;
    CList<int> path;
    // With no route the result is false, which ends the order when the call came from
    // HourlyUpdate.
    if (!CPathFind::FindPath(CVerySafePathFind(), GetUnit(), Location(*GetUnit()), GetTargetProvince(), path))
        return false;
    GetUnit()->AddMovementProgress(path, true);
    return true;
}

void CStrategicRedeploymentOrder::OnStart()
{
    // The result is dropped here; if no route was found, the next hourly update finds the unit
    // standing and plans again.
    Plan();
}

bool CStrategicRedeploymentOrder::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    if (unit.IsInCombat())
        return false;
    // Planning is left for a unit at rest, so a route under way is not laid anew each hour. A unit
    // that halts short of the target gets a fresh path from where it stands.
    if (unit.IsMoving())
        return true;
    if (GetTargetProvince() && unit.GetLocation() != GetTargetProvince()->GetId())
        return Plan();
    return false;
}

CString CStrategicRedeploymentOrder::GetStatusText() const
{
    return TextWithProvince("STRAT_REDEP_D", "UNIT", GetTargetProvince());
}

int CStrategicRedeploymentOrder::GetType() const
{
    return kKeywordStrategicRedeployment;
}
