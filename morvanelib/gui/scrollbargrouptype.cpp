/*
 * Builds the group's member types: the scrollbar key yields a CScrollbarType sharing this type's
 * graphics and GUI, and any other key goes to CFactory.
 */
#include "morvanelib/gui/scrollbargrouptype.h"

#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/tokens/keywordids.h"

CScrollbarGroupType::CScrollbarGroupType(CGraphics* graphics, CGui* gui)
    : CGuiGroupType(graphics, gui, kKeywordRadioScrollbar, kKeywordScrollbarType)
{
}

CPersistent* CScrollbarGroupType::Create(CTokenReader& reader, int key)
{
    if (key != kKeywordScrollbarType)
        return CFactory::Create(reader, key);
    return new CScrollbarType(GetGraphics(), GetGui());
}
