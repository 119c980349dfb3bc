#pragma once

#include <memory>

class CCounterObject;
class CGraphics;
class CUnit;

// The type of the counters that stand in the provinces' stacks.
constexpr const char* kCloseCounterType = "unit_counter_close";

// A counter of that type filled from the unit: its size, its first
// sub-unit's picture, its owner's colour and shield, its strength and name.
// Null when no ".gfx" file defines the type.
std::unique_ptr<CCounterObject> CreateUnitCounter(CGraphics& graphics, const CUnit& unit);
