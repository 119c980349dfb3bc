#pragma once

#include <memory>

class CCounterObject;
class CGraphics;
class CUnit;

// The type of the counters that stand in the provinces' stacks.
constexpr const char* kCloseCounterType = "unit_counter_close";

// A shown counter of that type; null when no ".gfx" file defines the type.
std::unique_ptr<CCounterObject> CreateCloseCounter(CGraphics& graphics);

// The counter takes the unit's size, its first sub-unit's picture, its
// owner's colour and shield, its strength and name.
void FillUnitCounter(CGraphics& graphics, CCounterObject& counter, const CUnit& unit);
