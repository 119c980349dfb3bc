#pragma once

#include <memory>

#include "morvanelib/core/list.h"

class CCountry;
class CSubUnitDefinition;

// The levels the country has reached in the type's technologies, in the
// type's order.
CList<int> GetTypeLevels(const CCountry& country, const CSubUnitDefinition& type);

// The type as the country would build it now, and the sum of its levels;
// the screens show, sort and cost types by it.
std::unique_ptr<CSubUnitDefinition> CreateCurrentDefinition(const CCountry& country, const CSubUnitDefinition& type,
                                                            int& levelSum);
