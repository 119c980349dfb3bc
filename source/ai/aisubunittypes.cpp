/*
 * Picks sub-unit types for the AI by walking a chain of slots in order of preference and testing
 * each against a technology status.
 */
#include "source/ai/aisubunittypes.h"

#include "source/economy/technologystatus.h"

const CSubUnitDefinition& ChooseBuildableType(const CTechnologyStatus& technology,
                                              std::initializer_list<ESubUnitSlot> chain)
{
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    // The chain must hold at least one slot; with a single one the loop does not run and that type
    // is returned unchecked.
    const ESubUnitSlot* last = chain.end() - 1;
    for (const ESubUnitSlot* slot = chain.begin(); slot != last; ++slot) {
        if (IsFixedTypeBuildable(technology, *slot))
            return *database.GetFixedType(*slot);
    }
    return *database.GetFixedType(*last);
}

bool IsFixedTypeBuildable(const CTechnologyStatus& technology, ESubUnitSlot slot)
{
    const CSubUnitDefinition& type = *GetSubUnitDataBase().GetFixedType(slot);
    return type.GetIndex() > 0 && technology.IsUnitAvailable(type);
}

bool IsFixedType(const CSubUnitDefinition& type, ESubUnitSlot slot)
{
    return GetSubUnitDataBase().IsFixedType(type, slot);
}
