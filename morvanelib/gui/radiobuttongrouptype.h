#pragma once

#include "morvanelib/gui/guigrouptype.h"

// Check boxes of which one is chosen, named by "radioButton".
class CRadioButtonGroupType : public CGuiGroupType
{
public:
    CRadioButtonGroupType(CGraphics* graphics, CGui* gui);

    const char* GetClassName() const override { return "CRadioButtonGroupType"; }
    // A member button for "guiButtonType", built as a check box.
    CPersistent* Create(CTokenReader& reader, int key) override;
};
