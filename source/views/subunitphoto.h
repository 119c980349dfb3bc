#pragma once

#include "morvanelib/core/string.h"

class CCountryTag;
class CIcon;
class CSubUnit;

// The picture of the sub-unit in "gfx\models\": the country's own picture of
// its model of the sub-unit's type nearest to the sub-unit's levels
// ("<tag>_<type key>_<model number>.tga", model 0 when it has none), else
// the type's picture of that model without the tag, else the type's first
// ("<type key>_0.tga"); the first of these that exists, empty when none
// does or the tag is null.
CString GetSubUnitPhotoFile(const CCountryTag& tag, const CSubUnit& subUnit);

// Shows that picture on the icon, drawn with the icon's own sprite type,
// when the file exists; otherwise the icon keeps the layout's picture.
void SetSubUnitPhoto(CIcon* icon, const CCountryTag& tag, const CSubUnit& subUnit);
