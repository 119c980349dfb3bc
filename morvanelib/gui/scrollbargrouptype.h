#pragma once

#include "morvanelib/gui/guigrouptype.h"

// Scrollbars whose values keep one total, named by "radioScrollbar".
class CScrollbarGroupType : public CGuiGroupType
{
public:
    CScrollbarGroupType(CGraphics* graphics, CGui* gui);

    const char* GetClassName() const override { return "CScrollbarGroupType"; }
    // A member scrollbar for "scrollbarType".
    CPersistent* Create(CTokenReader& reader, int key) override;
};
