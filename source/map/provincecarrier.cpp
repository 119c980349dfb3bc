/*
 * Finds a fleet of a unit's owner with a ship that has room to base the unit. GetBaseOfUnit tries
 * the fleets in the province before those in its port and returns the fleet, while
 * FindCarrierWithRoom does the counting ship by ship.
 */
#include "source/map/provincecarrier.h"

#include "source/map/port.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

int CountBasedSubUnits(const CUnitBase& base)
{
    int count = 0;
    for (const auto* node = base.GetUnits().GetHead(); node; node = node->next)
        count += node->value->GetSubUnitCount();
    return count;
}

} // namespace

CShip* FindCarrierWithRoom(const CUnit& fleet, const CUnit& group)
{
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        if (!node->value->IsShip())
            continue;
        auto& ship = static_cast<CShip&>(*node->value);
        const CFixedPoint capacity = ship.GetDefinition().GetStatistic(kStatCarrierSize);
        // Capacity is cut to whole sub-units: 2.9 with one already based takes a group of one, not
        // of two. The test against zero keeps a ship without capacity from accepting a group that
        // has no sub-units.
        if (CFixedPoint() < capacity &&
            capacity.GetTruncated() >= CountBasedSubUnits(ship.GetCarrierBase()) + group.GetSubUnitCount())
            return &ship;
    }
    return nullptr;
}

CUnit* CProvince::GetBaseOfUnit(const CUnit& unit) const
{
    const auto offers = [&unit](const CUnit& fleet) {
        return fleet.IsNavy() && fleet.GetOwner() == unit.GetOwner() && FindCarrierWithRoom(fleet, unit);
    };
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        if (offers(*node->value))
            return node->value;
    }
    if (!m_port)
        return nullptr;
    for (const auto* node = m_port->GetUnits().GetHead(); node; node = node->next) {
        if (offers(*node->value))
            return node->value;
    }
    return nullptr;
}
