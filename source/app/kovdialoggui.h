#pragma once

#include "morvanelib/gui/guiobject.h"

class CKovDialogGuiType;

// Stand-in for the game's dialog window until windows are built: it keeps
// its type and its visible flag, and takes no input.
class CKovDialogGui : public CGuiObject
{
public:
    CKovDialogGui(const CKovDialogGuiType* type, CGui* gui);

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    void Show() override { SetVisibleFlag(true); }
    void Hide() override { SetVisibleFlag(false); }
    bool IsWindowBackground() const override { return true; }
    const char* GetKind() const override { return "dialog"; }
};
