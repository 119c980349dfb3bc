#pragma once

#include <vector>

class CCountry;
class CSubUnitDefinition;

// Whether the country may order units of the type: a buildable type that
// its technology has made available.
bool IsBuildableFor(const CCountry& country, const CSubUnitDefinition& type);

// The unit types the country may order, in the order of the unit database.
std::vector<const CSubUnitDefinition*> ListBuildableTypes(const CCountry& country);
