/*
 * Builds the group's member types: the button key yields a CButtonType sharing this type's
 * graphics and GUI, and any other key goes to CFactory.
 */
#include "morvanelib/gui/radiobuttongrouptype.h"

#include "morvanelib/gui/buttontype.h"
#include "morvanelib/tokens/keywordids.h"

CRadioButtonGroupType::CRadioButtonGroupType(CGraphics* graphics, CGui* gui)
    : CGuiGroupType(graphics, gui, kKeywordRadioButton, kKeywordGuiButtonType)
{
}

CPersistent* CRadioButtonGroupType::Create(CTokenReader& reader, int key)
{
    if (key != kKeywordGuiButtonType)
        return CFactory::Create(reader, key);
    return new CButtonType(GetGraphics(), GetGui());
}
