#include "source/combat/sunkshiplist.h"

#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"

namespace {

// The inline code of a sub-unit type's icon.
constexpr char kTypeIconCode[] = "\xA3";

CString ShipEntry(const CSubUnit& ship)
{
    return CString("@") + ship.GetOwnerTag().GetString() + " " + kTypeIconCode + ship.GetDefinition().GetKey() + " " +
           ship.GetName();
}

} // namespace

// A ship deleted since it sank is known no more and left out.
CString FormatSunkShipList(const CList<CRef>& ships)
{
    std::vector<const CSubUnit*> known;
    for (const auto* node = ships.GetHead(); node; node = node->next) {
        CRef ref = node->value;
        if (const auto* ship = ref.ResolveAs<CSubUnit>())
            known.push_back(ship);
    }
    CString text;
    const int count = static_cast<int>(known.size());
    for (int index = 0; index < count; ++index) {
        text += ShipEntry(*known[index]);
        if (count - index > 2)
            text += ", ";
        else if (count - index == 2)
            text += " " + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "AND") + " ";
    }
    return text;
}
