#pragma once

#include "morvanelib/core/string.h"

class CCountryTag;
class CIcon;
class CSubUnit;

// The picture of the country's model of the sub-unit's type nearest to its
// levels: "gfx\models\<tag>_<type key>_<model number>.tga"; empty when the
// builder has no such model or the name would not be a plain file name.
CString GetSubUnitPhotoFile(const CCountryTag& tag, const CSubUnit& subUnit);

// Shows that picture on the icon, drawn with the icon's own sprite type,
// when the file exists; otherwise the icon keeps the layout's picture.
void SetSubUnitPhoto(CIcon* icon, const CCountryTag& tag, const CSubUnit& subUnit);
