#pragma once

#include "morvanelib/gui/fixedwindow.h"

class CKovDialogGuiType;

// The game's dialog window. Its shield icons wait for the icons to be
// built: until then they are logged and left out, and the window's own
// operations are all it does.
class CKovDialogGui : public CFixedWindow
{
public:
    CKovDialogGui(const CKovDialogGuiType* type, CGraphics* graphics, CGui* gui, C3dObjectGroup* group,
                  int referenceWidth, int referenceHeight);

    const char* GetKind() const override { return "dialog"; }
};
