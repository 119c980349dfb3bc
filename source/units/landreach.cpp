/*
 * Tests whether land units can get from one province to another, trying local answers before the
 * country's own search. CanReachProvince compares owner areas, visits the neighbours of start
 * once, and falls back on AreLinked and that search last.
 */
#include "source/units/landreach.h"

#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"

namespace
{

// An area group holds the areas of a country, its overlord and its subjects
// that touch one another.
bool AreLinked(const COwnerArea& start, const COwnerArea& target)
{
    const CAreaGroup* group = start.GetGroup();
    for (const auto* node = group ? group->GetHead() : nullptr; node; node = node->next) {
        if (node->value == &target)
            return true;
    }
    return false;
}

} // namespace

bool CanReachProvince(const CCountry& owner, const CProvince& start, const CProvince& target, bool safe,
                      bool accessGiven)
{
    const COwnerArea* startArea = start.GetOwnerArea();
    const COwnerArea* targetArea = target.GetOwnerArea();
    if (startArea && startArea == targetArea)
        return true;
    bool neighbourIsTarget = false;
    bool landAccess = false;
    ForEachNeighbour(start, true, [&](const CProvince& neighbour) {
        if (!neighbour.IsLand())
            return;
        neighbourIsTarget = neighbourIsTarget || &neighbour == &target;
        landAccess = landAccess || owner.HasAccessToProvince(neighbour);
    });
    if (neighbourIsTarget)
        return true;
    // This gate comes after the neighbour test, so an adjacent land target is reachable even
    // without access. accessGiven lifts only this gate; the link or the search below must still
    // succeed.
    if (!landAccess && !accessGiven)
        return false;
    if (startArea && targetArea && AreLinked(*startArea, *targetArea))
        return true;
    return owner.CanReachProvince(start, target, safe);
}
