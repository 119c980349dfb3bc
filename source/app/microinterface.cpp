/*
 * Defines the store's product id and a tooltip function that ignores its widget.
 */
#include "source/app/microinterface.h"

const CString kStoreProductId = "brel";

CTextLine GetStoreTooltip(const CGuiObject*)
{
    return {};
}
