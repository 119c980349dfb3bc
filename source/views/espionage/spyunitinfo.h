#pragma once

#include <map>
#include <utility>

class CUnit;

// What one look at the target's forces found of one unit.
struct CSpyUnitInfo
{
    CUnit* unit = nullptr;
    // The nearest commander through which the unit was found.
    CUnit* commander = nullptr;
    bool atBase = false;
    // 0 nothing, 1 found, 2 location, 3 counter and size, 4 and up the name.
    int level = 0;
    // Found by the weakest roll.
    bool partial = false;
};

// Keyed by the unit's id (type, number), so that every run walks it alike.
using CSpiedUnits = std::map<std::pair<unsigned int, unsigned int>, CSpyUnitInfo>;
// Province id to whether the base there was found.
using CFoundBases = std::map<int, bool>;
