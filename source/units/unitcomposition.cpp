/*
 * Helpers that take a unit or a list apart by sub-unit priority, unit level, command tree or
 * cargo. They keep no state of their own, so the order comes from the caller: both sorted inserts
 * need a list that is already in order, because they search from the back and stop at the first
 * neighbour that may stand before the newcomer.
 */
#include "source/units/unitcomposition.h"

#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/economy/techstatistics.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

void InsertSubUnitSorted(CList<CSubUnit*>& list, CSubUnit* subUnit)
{
    const int priority = subUnit->GetDefinition().GetPriority();
    auto* node = list.GetTail();
    // Strictly lower, so an equal priority stops the walk: 5 going into 7, 5, 3 passes the 3 and
    // lands behind the existing 5.
    while (node != nullptr && node->value->GetDefinition().GetPriority() < priority)
        node = node->prev;
    if (node != nullptr)
        list.InsertAfter(subUnit, node);
    else
        list.AddHead(subUnit);
}

void InsertUnitByLevel(std::vector<CUnit*>& units, CUnit* unit)
{
    auto position = units.end();
    while (position != units.begin() && (*(position - 1))->GetLevel() > unit->GetLevel())
        --position;
    units.insert(position, unit);
}

void SelectSameKindDescendants(const CUnit& unit, const std::function<void(CUnit&)>& select)
{
    for (const auto* node = unit.GetChildren().GetHead(); node != nullptr; node = node->next) {
        CUnit& child = *node->value;
        if (child.IsArmy() != unit.IsArmy())
            continue;
        select(child);
        SelectSameKindDescendants(child, select);
    }
}

std::vector<CUnit*> ListCarrierBasedAir(const CUnit& fleet)
{
    std::vector<CUnit*> based;
    if (!fleet.IsNavy())
        return based;
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node != nullptr; node = node->next) {
        auto* ship = dynamic_cast<CShip*>(node->value);
        if (ship == nullptr || !ship->GetDefinition().IsCarrier())
            continue;
        for (const auto* air = ship->GetCarrierBase().GetUnits().GetHead(); air != nullptr; air = air->next)
            based.push_back(air->value);
    }
    return based;
}

const CList<CUnit*>* GetCarriedUnits(const CUnit& unit)
{
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&unit);
    // The address of the carrier's list rather than a copy: a carrier with nothing aboard gives an
    // empty list, any other unit gives null.
    return carrier != nullptr ? &carrier->GetLoadedUnits() : nullptr;
}

CFixedPoint GetDigInCap(const CCountry& owner)
{
    return owner.GetTechnologyStatus().GetValue(kTechDigInCap) + MilitaryDefine(kMilitaryUnitDiginCap);
}
