#pragma once

#include "morvanelib/core/string.h"

// A position or a size on the screen, in pixels.
struct CGuiPoint
{
    int x = 0;
    int y = 0;
};

// A button that a popup adds to its window: made from a button type of the
// layout, added under the child name, showing the caption at the position
// and going by its own name, which tooltips read back.
struct CGuiButton
{
    CString type;
    CString childName;
    CString caption;
    CString name;
    CGuiPoint position;
};
