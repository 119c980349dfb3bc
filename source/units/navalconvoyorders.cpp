/*
 * Runs two fleet orders hour by hour: escorting a convoy along its route and raiding convoys in an
 * area. HourlyUpdate checks base, combat and retreat before it moves the fleet, and its result
 * tells whether the order goes on. The escort keeps its place in m_waypoint, a province id that
 * GoToRoute, FollowRoute and TurnAround set. The raid tours its area and lets m_attackCountdown
 * run down between raids.
 */
#include "source/units/navalconvoyorders.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

constexpr int kNoWaypoint = -1;
constexpr unsigned int kConvoyIdType = 42;
// Hours between two raids.
constexpr int kRaidInterval = 12;

CProvince* ProvinceOf(int id)
{
    return GetCurrentGameState().GetProvince(id);
}

[[noreturn]] void RefuseSave(CTokenReader& reader, const CString& what)
{
    throw CFileException(__LINE__, __FILE__,
                         what + " in file " + reader.GetFileName() + " near line " +
                             CString::FromInt(reader.GetLineNumber()));
}

// The route's province id at the index; the route holds it.
int RouteAt(const CList<int>& route, int index)
{
    // The walk has no end test, so the index must lie between 0 and one below the route's size.
    const auto* node = route.GetHead();
    for (int step = 0; step < index; ++step)
        node = node->next;
    return node->value;
}

bool IsSeaProvince(int id)
{
    const CProvince* province = ProvinceOf(id);
    return province && !province->IsLand();
}

} // namespace

CConvoyEscortOrder::CConvoyEscortOrder(CUnit* unit, CProvince* target, CConvoy& convoy)
    : CNavalOrder(unit, target), m_convoy(&convoy)
{
    // The id is stored beside the reference, so GetConvoy can look the convoy up again when the
    // reference does not resolve.
    SetTargetId(convoy.GetID());
}

void CConvoyEscortOrder::WriteFields(CTokenWriter& writer)
{
    // The base fields must come first: they use the province key too, and ReadField tells the two
    // apart by their order.
    CNavalOrder::WriteFields(writer);
    writer.WriteInt(kKeywordProvince, m_waypoint);
    writer.WriteBool(kKeywordDirection, m_direction);
    m_convoy.Write(writer, kKeywordConvoy);
}

void CConvoyEscortOrder::ReadField(CTokenReader& reader, int key)
{
    // Until kKeywordOther has gone by, a province key belongs to CNavalOrder; after it, the same
    // key holds the escort's waypoint.
    if (key == kKeywordProvince && !m_navalKeysRead) {
        CNavalOrder::ReadField(reader, key);
        return;
    }
    switch (key) {
    case kKeywordOther:
        m_navalKeysRead = true;
        CNavalOrder::ReadField(reader, key);
        break;
    case kKeywordProvince:
        reader.ReadInt(m_waypoint);
        // A saved -1 means no waypoint and is accepted; any other id must have a province, as the
        // fleet is later sent there.
        if (m_waypoint != kNoWaypoint && !ProvinceOf(m_waypoint))
            RefuseSave(reader, "escort waypoint " + CString::FromInt(m_waypoint) + ", which the map does not have,");
        break;
    case kKeywordDirection:
        reader.ReadBool(m_direction);
        break;
    case kKeywordConvoy:
        m_convoy.Read(reader);
        // An empty id is accepted as an escort without a convoy, but any other id must have the
        // convoy type.
        if (!(m_convoy.GetID() == CID()) && m_convoy.GetID().type != kConvoyIdType)
            RefuseSave(reader, "escort of an object that is no convoy");
        break;
    default:
        CNavalOrder::ReadField(reader, key);
        break;
    }
}

CConvoy* CConvoyEscortOrder::GetConvoy() const
{
    if (CConvoy* convoy = m_convoy.ResolveAs<CConvoy>())
        return convoy;
    // The result is kept in m_convoy, so the lookup runs again only while the reference fails to
    // resolve. Callers must expect null.
    m_convoy = CRef(LookupPersistentObject(GetTargetId()));
    return m_convoy.ResolveAs<CConvoy>();
}

CString CConvoyEscortOrder::GetName() const
{
    const CConvoy* convoy = GetConvoy();
    if (!convoy)
        return CNavalOrder::GetName();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ORDER_CONVOY_ESCORT_NTYPE",
                            {{"START", NameOrEmpty(convoy->GetStartProvince())},
                             {"END", NameOrEmpty(convoy->GetEndProvince())}});
}

CString CConvoyEscortOrder::GetStatusText() const
{
    const CConvoy* convoy = GetConvoy();
    const CSourceLocation here(__FILE__, __LINE__);
    if (!convoy)
        return GetLocalisedText(here, "ORDER_CONVOY_ESCORT_S");
    return GetLocalisedText(here, "ORDER_CONVOY_ESCORT_S",
                            {{"START", NameOrEmpty(convoy->GetStartProvince())},
                             {"END", NameOrEmpty(convoy->GetEndProvince())}});
}

bool CConvoyEscortOrder::CanExecute()
{
    const CProvince* target = GetTargetProvince();
    return target && !GetUnit()->IsInCombat() && !target->IsLand() && IsTargetInRange();
}

int CConvoyEscortOrder::GetType() const
{
    return kKeywordConvoyEscort;
}

void CConvoyEscortOrder::GoToRoute(const CConvoy& convoy)
{
    const CUnitBase* base = GetUnit()->GetBase();
    const CProvince* home = base ? base->GetProvince() : nullptr;
    if (!home)
        return;
    int nearest = kNoWaypoint;
    CFixedPoint best;
    for (const auto* node = convoy.GetPath().GetHead(); node; node = node->next) {
        const CProvince* province = ProvinceOf(node->value);
        if (!province || province->IsLand())
            continue;
        const CFixedPoint distance = home->GetNavalDistanceTo(*province);
        // Distance counts from the home base, not from the fleet. The first sea province sets best
        // and only a smaller distance replaces it, so 40, 25 and 25 pick the second.
        if (nearest == kNoWaypoint || distance < best) {
            nearest = node->value;
            best = distance;
        }
    }
    m_waypoint = nearest;
    SailTo(ProvinceOf(nearest));
}

void CConvoyEscortOrder::TurnAround(const CConvoy& convoy)
{
    m_direction = !m_direction;
    const CList<int>& route = convoy.GetPath();
    // A route of 6 provinces gives index 1 or index 4. With fewer than 2 provinces the index would
    // fall outside the route; HourlyUpdate tests the size before it calls FollowRoute.
    m_waypoint = RouteAt(route, m_direction ? 1 : route.GetSize() - 2);
    SailTo(ProvinceOf(m_waypoint));
}

void CConvoyEscortOrder::OnStart()
{
    const CConvoy* convoy = GetConvoy();
    // If no waypoint is set here, HourlyUpdate calls GoToRoute in a later hour when the fleet is
    // not moving.
    if (convoy && convoy->GetPath().GetSize() >= 2)
        GoToRoute(*convoy);
}

void CConvoyEscortOrder::FollowRoute(const CConvoy& convoy)
{
    const auto* at = convoy.GetPath().Find(m_waypoint);
    // The route may no longer hold the waypoint. Clearing it makes HourlyUpdate choose a new one
    // once the fleet lies still.
    if (!at) {
        m_waypoint = kNoWaypoint;
        return;
    }
    const auto* next = at->next;
    // The end of the route, a province that is not sea and one beyond the base's range all turn
    // the fleet round. The null test must stay first, as the others read next.
    if (!next || !IsSeaProvince(next->value) || !GetUnit()->IsInRangeOfBase(next->value)) {
        TurnAround(convoy);
        return;
    }
    m_waypoint = next->value;
    SailTo(ProvinceOf(m_waypoint));
}

bool CConvoyEscortOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    // Combat is tested before the convoy, so a fleet in battle keeps its order even if the convoy
    // no longer resolves.
    if (fleet.IsInCombat())
        return true;
    const CConvoy* convoy = GetConvoy();
    if (!convoy)
        return false;
    if (ShouldRetreat()) {
        RetreatToNearestNavalBase();
        return true;
    }
    if (fleet.GetLocation() == m_waypoint && convoy->GetPath().GetSize() > 1) {
        FollowRoute(*convoy);
    } else if (!fleet.IsMoving()) {
        if (m_waypoint == kNoWaypoint)
            GoToRoute(*convoy);
        else
            SailPlainTo(ProvinceOf(m_waypoint));
    }
    return true;
}

void CConvoyRaid::WriteFields(CTokenWriter& writer)
{
    // The countdown and the tour index are saved as well, so a loaded raid goes on where it stood.
    CNavalOrder::WriteFields(writer);
    writer.WriteInt(kKeywordAttack, m_attackCountdown);
    writer.WriteInt(kKeywordTourIndex, m_tourIndex);
}

void CConvoyRaid::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordAttack)
        reader.ReadInt(m_attackCountdown);
    else if (key == kKeywordTourIndex)
        reader.ReadInt(m_tourIndex);
    else
        CNavalOrder::ReadField(reader, key);
}

bool CConvoyRaid::CanExecute()
{
    const CProvince* target = GetTargetProvince();
    return target && !GetUnit()->IsInCombat() && !target->IsLand() && IsTargetInRange();
}

int CConvoyRaid::GetType() const
{
    return kKeywordConvoyRaid;
}

bool CConvoyRaid::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    if (fleet.IsInCombat())
        return true;
    if (ShouldRetreat()) {
        RetreatToNearestNavalBase();
        return true;
    }
    TourTargetArea(m_tourIndex, true);
    // The countdown stands last in the condition, so it falls only in hours when the fleet is free
    // to raid. From 12 it reaches 0 in the twelfth such hour, and the raid runs then.
    if (!fleet.IsInCombat() && !fleet.IsInBombing() && !IsReturningToBase() && !fleet.IsRetreating() &&
        --m_attackCountdown < 1) {
        fleet.RaidConvoys();
        m_attackCountdown = kRaidInterval;
    }
    const CKovDate& now = GetCurrentGameState().GetDate();
    // Equal start and end dates mean an order without an end. A fleet in combat or in retreat has
    // returned above, so its order can outlast the end date until then.
    return GetEndDate() == GetStartDate() || now < GetEndDate();
}
