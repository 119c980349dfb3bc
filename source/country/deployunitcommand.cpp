/*
 * Carries the order to place a waiting deployment and carries it out. The deployment and target
 * travel as references and are resolved anew by the Find methods on each use, so they are judged
 * by the state at that moment. IsValid and Execute take the same fork: a target that resolves to a
 * unit comes first, and the location counts only without one. Execute relies on IsValid for its
 * unchecked dereferences and its cast.
 */
#include "source/country/deployunitcommand.h"

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/deployment.h"
#include "source/units/unit.h"

CDeployUnitCommand::CDeployUnitCommand(const CCountryTag& country, const CID& deployment, const CID& target,
                                       int location)
    : CCommand(kType), m_country(country), m_deployment(LookupPersistentObject(deployment)),
      m_target(LookupPersistentObject(target)), m_location(location)
{
}

void CDeployUnitCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    m_deployment.Write(writer, kKeywordId);
    m_target.Write(writer, kKeywordTarget);
    writer.WriteInt(kKeywordLocation, m_location);
}

void CDeployUnitCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordId:
        m_deployment.Read(reader);
        break;
    case kKeywordTarget:
        m_target.Read(reader);
        break;
    case kKeywordLocation:
        reader.ReadInt(m_location);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

// Being on the queue is part of the test: a deployment that still exists but waits in another
// country's queue, or has left this one, gives null.
CDeployment* CDeployUnitCommand::FindDeployment(const CCountry& country)
{
    CDeployment* deployment = m_deployment.ResolveAs<CDeployment>();
    return deployment && country.GetDeploymentQueue().Contains(deployment) ? deployment : nullptr;
}

CUnit* CDeployUnitCommand::FindTarget()
{
    // An unset id means that no target was named, so it is not resolved at all and the location
    // decides.
    return m_target.GetID() == CID() ? nullptr : m_target.ResolveUnit();
}

CProvince* CDeployUnitCommand::FindLocation(const CDeployment& deployment) const
{
    CProvince* province = GetCurrentGameState().GetProvince(m_location);
    return province && deployment.CanDeployIn(*province) ? province : nullptr;
}

bool CDeployUnitCommand::IsValid()
{
    const CCountry* country = GetCommandCountry(m_country);
    const CDeployment* deployment = country ? FindDeployment(*country) : nullptr;
    if (!deployment)
        return false;
    if (const CUnit* target = FindTarget()) {
        // Only a deployment that holds a unit can go under another unit, so other kinds fail the
        // cast and are refused. The location is not looked at in this branch.
        const auto* units = dynamic_cast<const CUnitDeployment*>(deployment);
        return target->GetOwner() == m_country && units && units->GetUnit() &&
               CCountry::CanDeployUnder(*units->GetUnit(), *target);
    }
    return FindLocation(*deployment) != nullptr;
}

bool CDeployUnitCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CDeployUnitCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    CDeployment& deployment = *FindDeployment(country);
    if (CUnit* target = FindTarget()) {
        // The static cast holds because IsValid has already passed the same deployment through a
        // dynamic cast for this target.
        country.DeployUnit(static_cast<CUnitDeployment&>(deployment), *target);
        return;
    }
    deployment.Deploy(*FindLocation(deployment));
    // Once it is off the queue, the same order sent again finds no deployment and is refused.
    country.RemoveDeployment(&deployment);
}

std::unique_ptr<CCommand> CDeployUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CDeployUnitCommand>(*this);
}
