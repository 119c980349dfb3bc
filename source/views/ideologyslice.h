#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"

class CCountryTag;
class CIdeology;
class CPieChart;

// The ideology whose slice of an ideology chart lies under the pointer (the
// slices follow the null ideology's place), with the slice's share in
// percent; null off the slices.
const CIdeology* FindIdeologySlice(const CPieChart& chart, CPoint<int> pointer, int& share);
// The ideology as the country names it, " - " and the share highlighted.
CString MakeIdeologyShareText(const CIdeology& ideology, const CCountryTag& country, int share);
