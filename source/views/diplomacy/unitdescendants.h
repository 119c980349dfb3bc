#pragma once

class CUnit;

// Every unit below the unit, at any depth.
int CountDescendants(const CUnit& unit);
// The units below it that an expanded tree shows: none under a collapsed unit.
int CountVisibleDescendants(const CUnit& unit);
