#pragma once

#include "morvanelib/core/string.h"
#include "source/common/textline.h"

class CGuiObject;

// The product whose items for sale the store lists.
extern const CString kStoreProductId;

// The store screen's tooltip of its widget; the store comes later, so it
// shows none.
CTextLine GetStoreTooltip(const CGuiObject* widget);
