#pragma once

#include "morvanelib/string.h"

// The counter type key of a unit whose counter shows no brigade type.
extern const CString kUnknownCounterType;
// The type names of a land unit, a fleet and an air group without a typed
// first sub-unit.
extern const CString kDefaultLandTypeName;
extern const CString kDefaultNavalTypeName;
extern const CString kDefaultAirTypeName;
// The graphical culture of a unit without sub-units.
extern const CString kDefaultGraphicalCulture;
