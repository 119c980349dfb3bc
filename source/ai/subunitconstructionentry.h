#pragma once

class CSubUnitDefinition;

// An entry of the AI's requested-production queue: a sub-unit type and its
// priority.
struct CSubUnitConstructionEntry
{
    // Spelt out for the scripts' constructor binding: not every compiler
    // builds an aggregate from parentheses.
    CSubUnitConstructionEntry() = default;
    CSubUnitConstructionEntry(const CSubUnitDefinition* type, int priorityValue) : unit(type), priority(priorityValue) {}

    const CSubUnitDefinition* unit;
    int priority;
};
