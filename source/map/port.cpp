/*
 * Puts units into and out of a province's two lists, m_units for those truly there and
 * m_displayUnits for the order on the map, and hands a fleet in a land province to the port as
 * well. The port answers for its selection and tooltip from its own list of docked fleets. A click
 * on it first brings m_clickOrder up to date with that list, then takes a fleet from the head.
 */
#include "source/map/port.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/common/localisedtext.h"
#include "source/config/selection.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/map/province.h"
#include "source/units/localunitsfirst.h"
#include "source/units/unit.h"

// How units enter and leave a province, the order the map shows them in,
// and the port as a map object.

namespace
{

// Units at or above this hierarchy level go behind the player's first unit;
// a per-player setting once the players' display options come.
constexpr int kDisplayLevel = 0;

bool IsLocalPlayers(const CUnit* unit)
{
    return unit->GetOwner() == GetCurrentGameState().GetPlayerCountry();
}

} // namespace

void CProvince::AddUnit(CUnit* unit, bool displayOnly)
{
    if (IsLand() && unit->IsNavy()) {
        if (!displayOnly) {
            if (m_port)
                m_port->AddUnit(unit);
            else
                CLogStream(__FILE__, __LINE__, LOG_ERROR)
                    << "Navalunit ("  << unit->GetOwner().GetLetters() << ") placed in non port "
                    << GetName() << " as " << m_id << " is not a port.\n";
            m_units.AddTail(unit);
        }
        m_displayUnits.AddTail(unit);
        return;
    }
    if (!IsLand() && !unit->IsNavy()) {
        if (!displayOnly)
            m_units.AddTail(unit);
        m_displayUnits.AddTail(unit);
        return;
    }
    if (!IsLocalPlayers(unit)) {
        m_displayUnits.AddTail(unit);
    } else if (m_displayUnits.IsEmpty() || !IsLocalPlayers(m_displayUnits.GetHeadData())) {
        m_displayUnits.AddHead(unit);
    } else {
        const int firstLevel = m_displayUnits.GetHeadData()->GetLevel();
        // A new unit of equal or higher level goes second and leaves the first in place: behind a
        // first unit of level 3 goes one of level 5, while one of level 2 goes ahead of it.
        if (firstLevel >= kDisplayLevel && firstLevel <= unit->GetLevel())
            m_displayUnits.InsertAfter(unit, m_displayUnits.GetHead());
        else
            m_displayUnits.AddHead(unit);
    }
    if (!displayOnly)
        m_units.AddTail(unit);
}

void CProvince::RemoveUnit(CUnit* unit, bool displayOnly)
{
    if (!displayOnly) {
        // The port's list is separate from m_units, so the fleet has to be taken out of both.
        if (IsLand() && unit->IsNavy() && m_port)
            m_port->RemoveUnit(unit);
        m_units.Remove(unit);
    }
    m_displayUnits.Remove(unit);
}

void CProvince::MoveUnitToFront(CUnit* unit)
{
    // A unit that is not in the display order is not put into it.
    if (m_displayUnits.Remove(unit))
        m_displayUnits.AddHead(unit);
}

// The map counters' stacking comes with the unit markers.
void CProvince::BringUnitToFront(CUnit* unit)
{
    if (!m_displayUnits.Contains(unit))
        return;
    CUnit* first = m_displayUnits.GetHeadData();
    // The former first goes to the back, not to second place: from A B C, bringing C forward gives
    // B C A and then C B A.
    if (first != unit) {
        m_displayUnits.RemoveHead();
        m_displayUnits.AddTail(first);
    }
    MoveUnitToFront(unit);
}

bool CPort::CanBeSelected() const
{
    return !m_units.IsEmpty() && m_units.GetHeadData()->CanBeSelected();
}

CString CPort::GetTooltip() const
{
    return m_units.IsEmpty() ? GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PORT")
                             : m_units.GetHeadData()->GetTooltip();
}

CList<CUnit*> InOrderOf(const CList<CUnit*>& order, const CList<CUnit*>& members)
{
    // With order C X A and members A B C, the first pass gives C A, leaving out X, and the second
    // appends B.
    CList<CUnit*> ordered;
    for (const auto* node = order.GetHead(); node; node = node->next) {
        if (members.Contains(node->value))
            ordered.AddTail(node->value);
    }
    for (const auto* node = members.GetHead(); node; node = node->next) {
        if (!ordered.Contains(node->value))
            ordered.AddTail(node->value);
    }
    return ordered;
}

void CPort::FollowOrder(const CList<CUnit*>& order)
{
    m_units = InOrderOf(order, m_units);
}

void CPort::FollowDockedFleets()
{
    m_clickOrder = InOrderOf(m_clickOrder, m_units);
}

void CPort::OnSelect(CSelection& selection)
{
    selection.Remove(this);
    // Has to come before the click order is used: it may still hold fleets that left since the
    // last click, and the head is followed below.
    FollowDockedFleets();
    if (m_clickOrder.IsEmpty())
        return;
    if (m_clickOrder.GetSize() > 1)
        TurnLocalUnitsFirst(m_clickOrder, GetCurrentGameState().GetLocalPlayer().tag);
    CUnit* first = m_clickOrder.GetHeadData();
    // If the selection does not take the fleet, nothing replaces the port removed above.
    if (selection.CanAdd(first))
        selection.Add(first);
}
