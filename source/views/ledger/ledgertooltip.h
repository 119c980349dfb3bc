#pragma once

#include "source/common/textline.h"

class CGuiObject;

// The two texts of a unit statistic's header icon, by the icon's type name;
// an empty tooltip for any other widget.
CTextLine GetLedgerTooltip(const CGuiObject* widget);
