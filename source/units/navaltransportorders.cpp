/*
 * Runs the two missions that carry armies by sea, one to a port and one to a hostile coast.
 * Neither stores a phase: the hourly update works out the next step from where the fleet stands,
 * whether it has cargo and whether it is returning. A transport stays in force and repeats its
 * trips, while an invasion picks a landing province at the start, puts the armies ashore from
 * there, covers them and then ends. Both do nothing during combat and finish when the fleet has no
 * base.
 */
#include "source/units/navaltransportorders.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"

namespace {

constexpr int kLandBattle = 1;

// The cast is unchecked, so the IsNavy test is what makes it valid; callers have to handle null
// for other units.
const CCarrierUnit* AsCarrier(const CUnit& unit)
{
    return unit.IsNavy() ? static_cast<const CCarrierUnit*>(&unit) : nullptr;
}

bool CarriesUnits(const CUnit& fleet)
{
    const CCarrierUnit* carrier = AsCarrier(fleet);
    return carrier && carrier->HasLoadedUnits();
}

// Reads the relation held by the first country; a missing country or relation counts as no war.
bool IsAtWar(const CCountryTag& from, const CCountryTag& to)
{
    const CCountry* country = CountryOf(from);
    const CDiplomacyStatus* relation = country ? country->GetRelation(to) : nullptr;
    return relation && relation->GetWar();
}

} // namespace

// Cargo is not required: an empty fleet can take the order and waits at its base until something
// is loaded.
bool CNavalTransportOrder::CanExecute()
{
    const CUnit& fleet = *GetUnit();
    const CProvince* target = GetTargetProvince();
    return target && !fleet.IsInCombat() && HasNavalBase(*target) && IsTargetInRange() && fleet.CanEnter(*target);
}

int CNavalTransportOrder::GetType() const
{
    return kKeywordTransport;
}

bool CNavalTransportOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    if (fleet.IsInCombat())
        return true;
    // Has to run before the return test below, or a fleet that has come home would go on counting
    // as returning and never start another trip.
    ClearReturnAtBase();
    if (IsReturningToBase() || !GetTargetProvince())
        return true;
    // While the port is closed to the fleet the order stays in force: the fleet goes home or
    // remains at base, and asks again every hour.
    if (!fleet.CanEnter(*GetTargetProvince())) {
        if (!fleet.IsAtBase())
            ReturnToBase();
    } else if (!fleet.IsMoving()) {
        Sail();
    }
    return true;
}

// One trip: out with the cargo, unload it in the target, home empty.
void CNavalTransportOrder::Sail()
{
    CUnit& fleet = *GetUnit();
    CProvince* target = GetTargetProvince();
    // A full trip takes several calls: loaded at base it sails, in the target it unloads, and at a
    // later call, now empty, it turns home. A fleet that stopped on the way is sent on to the
    // target by the last branch.
    if (fleet.IsAtBase()) {
        if (CarriesUnits(fleet))
            SailTo(target);
    } else if (StandsIn(target)) {
        if (CarriesUnits(fleet))
            static_cast<CNavy&>(fleet).UnloadAll();
        else
            ReturnToBase();
    } else {
        SailTo(target);
    }
}

void CNavalInvasionOrder::WriteFields(CTokenWriter& writer)
{
    CNavalOrder::WriteFields(writer);
    if (m_landing)
        writer.WriteInt(kKeywordTransport, m_landing->GetId());
}

void CNavalInvasionOrder::ReadField(CTokenReader& reader, int key)
{
    // The keyword that names the transport mission serves here as the key of the landing province,
    // so it is taken before the base class sees it.
    if (key == kKeywordTransport)
        m_landing = ReadOrderProvince(reader);
    else
        CNavalOrder::ReadField(reader, key);
}

bool CNavalInvasionOrder::CanExecute()
{
    const CUnit& fleet = *GetUnit();
    const CProvince* target = GetTargetProvince();
    const CCarrierUnit* carrier = AsCarrier(fleet);
    // HasLoadedUnits must hold before the head of the cargo list is read below. Just that first
    // army is asked here; Land tests the others.
    if (!target || !carrier || fleet.IsInCombat() || !target->IsLand() || !IsTargetInRange() ||
        !carrier->HasLoadedUnits())
        return false;
    return carrier->GetLoadedUnits().GetHeadData()->CanEnter(*target);
}

int CNavalInvasionOrder::GetType() const
{
    return kKeywordInvasion;
}

void CNavalInvasionOrder::OnStart()
{
    const CUnit& fleet = *GetUnit();
    const CProvince* target = GetTargetProvince();
    if (!target)
        return;
    CFixedPoint best;
    for (const CAdjacency& adjacency : target->GetTemplate()->GetAdjacencies()) {
        CProvince* sea = GetCurrentGameState().GetProvince(adjacency.province);
        if (!sea || sea->IsLand() || !fleet.CanMoveTo(*sea))
            continue;
        const CFixedPoint distance = sea->GetNavalDistanceTo(*target);
        // The first usable sea is taken whatever best holds, and later ones must be strictly
        // nearer: distances 7, 4, 4 choose the second.
        if (!m_landing || distance < best) {
            m_landing = sea;
            best = distance;
        }
    }
}

bool CNavalInvasionOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    if (fleet.IsInCombat())
        return true;
    // The normal end of the mission: Cover sends the fleet home but keeps the order alive until it
    // is back at base.
    if (IsNavalReturn() && fleet.IsAtBase()) {
        ClearReturnAtBase();
        return false;
    }
    if (IsReturningToBase() || fleet.IsMoving())
        return true;
    const CCarrierUnit* carrier = AsCarrier(fleet);
    const bool carrying = carrier && carrier->HasLoadedUnits();
    if (m_landing && StandsIn(m_landing))
        return carrying ? Land(*carrier) : Cover();
    // Without cargo and away from the landing province there is nothing left to land, so the order
    // ends with the fleet on its way home.
    if (!carrying) {
        ReturnToBase();
        return false;
    }
    if (m_landing)
        SailTo(m_landing);
    return true;
}

// Runs every hour while armies remain aboard in the landing province. One army that cannot go
// ashore calls off the whole invasion, even if others before it in the list already have their
// path.
bool CNavalInvasionOrder::Land(const CCarrierUnit& fleet)
{
    CProvince* target = GetTargetProvince();
    const CList<CUnit*> cargo = fleet.GetLoadedUnits();
    for (const auto* node = cargo.GetHead(); node; node = node->next) {
        CUnit& army = *node->value;
        if (army.IsInCombat())
            continue;
        if (!army.CanMoveTo(*target)) {
            ReturnToBase();
            return false;
        }
        // An army already on its way keeps its path; without this test it would be given a new one
        // every hour.
        if (army.IsMoving() || army.GetLocationProvince() == target)
            continue;
        // As one that may not move there: else the fleet waits off the coast
        // and searches again every hour.
        CList<int> path;
        if (!CPathFind::FindPath(CSafeNavalPathFind(), &army, army.GetLocationProvince(), target, path)) {
            ReturnToBase();
            return false;
        }
        army.AddMovementProgress(path, true);
    }
    return true;
}

bool CNavalInvasionOrder::Cover()
{
    const CProvince* target = GetTargetProvince();
    // Once the target's controller is not at war with the fleet's owner, there is no beachhead
    // left to cover and the order ends at once.
    if (!IsAtWar(GetUnit()->GetOwner(), target->GetController())) {
        ReturnToBase();
        return false;
    }
    // The fleet stays for a land battle or for a beaten army heading back to it. Otherwise it
    // turns home, yet the result is still true, so the order lasts until the base is reached.
    if (!target->HasCombatOfKind(kLandBattle) && !IsAwaitingRetreat())
        ReturnToBase();
    return true;
}

// A beaten army making for the landing province comes back aboard.
bool CNavalInvasionOrder::IsAwaitingRetreat() const
{
    for (const auto* node = GetTargetProvince()->GetUnits().GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        // IsMoving is tested before the end of the path is read. m_landing is set here, since
        // HourlyUpdate calls Cover only in the landing province.
        if (unit.IsRetreating() && unit.IsMoving() && unit.GetPath().GetTailData() == m_landing->GetId())
            return true;
    }
    return false;
}
