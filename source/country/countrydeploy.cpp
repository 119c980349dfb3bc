/*
 * Places a waiting unit from the deployment queue on the map and gives it a superior. DeployUnit
 * picks the receiving unit, finds a province as near to it as the deployment allows, deploys, and
 * then either merges a lone sub-unit into the receiver or attaches the unit under it.
 * CanDeployUnder tests for the same two cases, so the two methods must change together.
 */
#include "morvanelib/core/fixedpoint.h"
#include "source/ai/aideploymentrating.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/deployment.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace
{

bool IsSameKind(const CUnit& first, const CUnit& second)
{
    return first.IsArmy() == second.IsArmy() && first.IsNavy() == second.IsNavy() && first.IsAir() == second.IsAir();
}

bool IsLocalPlayer(const CCountryTag& tag)
{
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    return state && state->GetPlayerCountry() == tag;
}

// A lone sub-unit of the parent's kind joins the parent itself.
bool IsMergedInto(const CUnit& unit, const CUnit& parent)
{
    return unit.GetSubUnitCount() == 1 && IsSameKind(unit, parent);
}

// The unit's sub-unit moves to the parent and the emptied unit goes.
void MergeInto(CUnit& unit, CUnit& parent, bool tellPlayer)
{
    // The unit must hold a sub-unit, as the head is not tested; IsMergedInto sees to that. Taking
    // it out first keeps it apart from the unit deleted below.
    CSubUnit* subUnit = unit.GetSubUnitList().GetHead()->value;
    unit.RemoveSubUnit(subUnit);
    parent.AddSubUnit(subUnit);
    // The message reads the unit's name, so it has to come before DeleteUnit.
    if (tellPlayer) {
        CMessageHandler::GetInstance().ShowMessageOfType(
            "TRANSFEREDSUBUNIT", unit.GetOwner(), CCountryTag(),
            {{"SUB", subUnit->GetName()}, {"OLD", unit.GetName()}, {"NEW", parent.GetName()}});
    }
    GetCurrentGameState().DeleteUnit(&unit);
}

// The parent or the unit under it that rates best and can take the unit:
// whole-number ratings, alike on every machine.
CUnit& ChooseDeploymentReceiver(const CUnit& unit, CUnit& parent)
{
    CUnit* receiver = unit.GetSubUnitCount() == 1 ? RateUnitForSingleSubUnit(parent, unit) : nullptr;
    if (receiver == nullptr)
        receiver = RateHeadquartersForDeployment(parent, unit);
    // With no rated receiver, or one that cannot take the unit, the given parent stays.
    return receiver != nullptr && CCountry::CanDeployUnder(unit, *receiver) ? *receiver : parent;
}

} // namespace

CProvince* CCountry::FindDeploymentProvince(const CDeployment& deployment, CProvince& wanted) const
{
    if (deployment.CanDeployIn(wanted))
        return &wanted;
    CProvince* nearest = nullptr;
    CFixedPoint nearestDistance;
    for (const auto* node = m_controlledProvinces.GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (!province || !deployment.CanDeployIn(*province))
            continue;
        const CFixedPoint distance = wanted.GetDistanceTo(*province);
        // The strict comparison keeps the earlier province on a tie: distances 5, 3, 3 choose the
        // second.
        if (!nearest || distance < nearestDistance) {
            nearest = province;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void CCountry::RemoveDeployment(CDeployment* deployment)
{
    if (m_deploymentQueue.Remove(deployment))
        delete deployment;
}

void CCountry::DeployUnit(CUnitDeployment& deployment, CUnit& given)
{
    CUnit* unit = deployment.GetUnit();
    CUnit& parent = unit ? ChooseDeploymentReceiver(*unit, given) : given;
    // Measured from the chosen receiver, which may stand elsewhere than the given parent.
    CProvince* wanted = parent.GetLocationProvince();
    CProvince* place = unit && wanted ? FindDeploymentProvince(deployment, *wanted) : nullptr;
    if (!place)
        return;
    deployment.Deploy(*place);
    // Deletes the deployment if it was queued, so from here on the unit is reached through the
    // pointer taken earlier.
    RemoveDeployment(&deployment);
    // A unit sent elsewhere stands on its own: a parent provinces away
    // could neither take its sub-unit nor lead it.
    if (place != wanted)
        return;
    if (IsMergedInto(*unit, parent)) {
        MergeInto(*unit, parent, IsLocalPlayer(m_tag));
        return;
    }
    unit->AttachChild(parent);
    // The parent is read back because attaching may not have happened; the message is for success
    // alone.
    if (unit->GetParent() == &parent && IsLocalPlayer(m_tag)) {
        CMessageHandler::GetInstance().ShowMessageOfType("ATTACHEDUNIT", unit->GetOwner(), CCountryTag(),
                                                       {{"UNIT", unit->GetName()}, {"PARENT", parent.GetName()}});
    }
}

bool CCountry::CanDeployUnder(const CUnit& unit, const CUnit& parent)
{
    return IsMergedInto(unit, parent) || unit.CanAttach(parent);
}
