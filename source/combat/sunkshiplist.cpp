#include "source/combat/sunkshiplist.h"

#include <vector>

#include "source/combat/battletexts.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"

namespace {

CString ShipEntry(const CSubUnit& ship)
{
    return FormatIconPrefix(ship.GetOwnerTag(), ship.GetDefinition().GetKey()) + ship.GetName();
}

} // namespace

// A ship deleted since it sank is known no more and left out.
CString FormatSunkShipList(const CList<CRef>& ships)
{
    std::vector<CString> entries;
    for (const auto* node = ships.GetHead(); node; node = node->next) {
        CRef ref = node->value;
        if (const auto* ship = ref.ResolveAs<CSubUnit>())
            entries.push_back(ShipEntry(*ship));
    }
    return JoinNames(entries);
}
