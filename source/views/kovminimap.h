#pragma once

#include "morvanelib/gui/guiobject.h"

class CIconType;

// Stand-in for the in-game minimap until icons are built: it keeps its
// icon type and its visible flag, and takes no input.
class CKovMinimap : public CGuiObject
{
public:
    CKovMinimap(const CIconType* type, CGui* gui);

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    void Show() override { SetVisibleFlag(true); }
    void Hide() override { SetVisibleFlag(false); }
    const char* GetKind() const override { return "minimap"; }
};
