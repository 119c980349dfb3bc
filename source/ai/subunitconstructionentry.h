#pragma once

class CSubUnitDefinition;

// An entry of the AI's requested-production queue: a sub-unit type and its
// priority.
struct CSubUnitConstructionEntry
{
    const CSubUnitDefinition* unit;
    int priority;
};
