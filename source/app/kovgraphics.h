#pragma once

#include "morvanelib/graphics/graphics.h"

class CString;

// The game's graphics device.
class CKovGraphics : public CGraphics
{
public:
    using CGraphics::CGraphics;

    // The game's type keywords first, then the engine's.
    CObjectType* CreateObjectType(CTokenReader& reader, int key) override;
    // Draws and presents one frame of the loading screen with the text; so
    // far it draws nothing.
    virtual void ShowLoadingScreen(const CString& text, bool showText);
};
