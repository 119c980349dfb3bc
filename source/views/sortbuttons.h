#pragma once

#include "source/common/textline.h"

class CButton;
class CGuiObject;
class CTypeListSort;

// A sort press of a builder's list: false, logged, for a button that is no
// sort button of the list, which keeps the order there is.
bool PressSortButton(CTypeListSort& sort, const CButton* button);

// The two texts of the list's sort button; empty for any other widget.
CTextLine GetSortTooltip(const CTypeListSort& sort, const CGuiObject* widget);
