/*
 * Defines the fallback counter, type and culture names as constants with external linkage.
 */
#include "source/unit.h"

const CString kUnknownCounterType = "unknown";
const CString kDefaultLandTypeName = "Infantry";
const CString kDefaultNavalTypeName = "Destroyer";
const CString kDefaultAirTypeName = "Fighter";
const CString kDefaultGraphicalCulture = "Generic";
