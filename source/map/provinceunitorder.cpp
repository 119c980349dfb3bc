/*
 * Keeps the order of each province's units across a save and a load. WriteUnitOrder emits unit ids
 * in list order, ReadUnitOrderEntry gathers them as pairs in one static vector, and
 * RestoreLoadedUnitOrders sorts the provinces' lists by it and empties it. The restore has to run
 * once the units stand in their provinces, because it matches ids against those lists.
 */
#include "source/map/provinceunitorder.h"

#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/gamestate.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/units/unit.h"

namespace
{

// Province id and unit, in the order the save named them.
std::vector<std::pair<int, CID>>& LoadedUnitOrder()
{
    static std::vector<std::pair<int, CID>> order;
    return order;
}

CUnit* FindUnit(const CList<CUnit*>& units, const CID& id)
{
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (node->value->GetID() == id)
            return node->value;
    }
    return nullptr;
}

} // namespace

void WriteUnitOrder(CTokenWriter& writer, const CList<CUnit*>& units)
{
    // With fewer than two units there is no order to keep.
    if (units.GetSize() < 2)
        return;
    for (const auto* node = units.GetHead(); node; node = node->next)
        writer.WriteKeyID(kKeywordUnit, node->value->GetID());
}

void ReadUnitOrderEntry(CTokenReader& reader, int provinceId)
{
    // A mere check still consumes the value, but leaves no pair behind for a later restore to
    // apply.
    if (IsCheckingSaveGame()) {
        reader.SkipValue();
        return;
    }
    LoadedUnitOrder().emplace_back(provinceId, reader.ReadID());
}

void RestoreLoadedUnitOrders()
{
    std::vector<std::pair<int, CID>>& saved = LoadedUnitOrder();
    const CCurrentGameState& state = GetCurrentGameState();
    for (size_t first = 0; first < saved.size();) {
        const int provinceId = saved[first].first;
        size_t end = first;
        // Takes one run of equal province ids: 5, 5, 9 gives the ranges [0, 2) and [2, 3).
        while (end < saved.size() && saved[end].first == provinceId)
            ++end;
        if (CProvince* province = state.GetProvince(provinceId)) {
            CList<CUnit*>& units = province->GetUnits();
            CList<CUnit*> named;
            for (size_t at = first; at < end; ++at) {
                CUnit* unit = FindUnit(units, saved[at].second);
                // An id named twice counts at its first place.
                if (unit != nullptr && !named.Contains(unit))
                    named.AddTail(unit);
            }
            units = InOrderOf(named, units);
            // A port's fleets are the province's navies, in the same order.
            if (CPort* port = province->GetPort())
                port->FollowOrder(units);
        }
        first = end;
    }
    saved.clear();
}
