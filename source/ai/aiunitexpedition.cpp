// A unit agent lends a division to a friendly country whose front it stands
// on, and takes it back once that front is quiet.

#include <vector>

#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/units/hierarchycommands.h"
#include "source/units/transportcommands.h"
#include "source/units/unit.h"

void CAIUnit::ManageExpeditionaryForces()
{
    const CCountry* country = GetCountry();
    if (country == nullptr || !IsComputerControlled())
        return;
    std::vector<CUnit*> units;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next)
        units.push_back(node->value);
    for (CUnit* unit : units) {
        const CProvince* location = unit->GetLocationProvince();
        if (location == nullptr || location->GetOwnerArea() == nullptr)
            continue;
        if (unit->GetExpeditionaryOwner().IsNull())
            LendIfWanted(*country, *unit, *location);
        else
            ReturnIfDone(*unit, *location->GetOwnerArea());
    }
}

// A division without subordinates on a contested front of a friend outside
// our side, run by the computer, is lent to it unless our own land is its
// goal. Most stand on our side's land, which is asked first; the heading's
// province, seldom in the cache, comes after the host, and whether the front
// is contested, the dearest question, last.
void CAIUnit::LendIfWanted(const CCountry& country, CUnit& unit, const CProvince& location)
{
    const CCountryTag& host = location.GetController();
    if (country.IsMasterOrSubject(host) || !country.IsFriend(host, true) ||
        !GetCurrentGameState().IsAIControlled(host) || !unit.GetChildren().IsEmpty())
        return;
    const CProvince* heading = GetHeadingOrLocation(unit);
    if (heading == nullptr || heading->GetController() == country.GetCountryTag() ||
        !IsAreaContested(*location.GetOwnerArea()))
        return;
    ForgetLentUnit(unit);
    m_countryAI.Post(CSendExpeditionCommand(unit, host));
}

// An idle lent division comes home, with its subordinates left behind, once
// the host's front is quiet; a player's host keeps it.
void CAIUnit::ReturnIfDone(CUnit& unit, const COwnerArea& area)
{
    const CCountryTag host = unit.GetExpeditionaryOwner();
    if (m_countryAI.IsUnitBusy(unit) || !GetCurrentGameState().IsAIControlled(host) || IsAreaContested(area))
        return;
    std::vector<CUnit*> children;
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next)
        children.push_back(node->value);
    for (CUnit* child : children)
        m_countryAI.Post(CDetachUnitCommand(*child));
    m_countryAI.Post(CSendExpeditionCommand(unit, host));
    ForgetLentUnit(unit);
}

void CAIUnit::ForgetLentUnit(CUnit& unit)
{
    ForgetLandUnit(&unit);
    m_paratroopDivisions.RemoveEvery(&unit);
}
