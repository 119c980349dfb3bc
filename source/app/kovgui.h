#pragma once

#include "morvanelib/gui/gui.h"

// The game's GUI manager, which also knows the game's dialog window type
// ("kovdialogtype").
class CKovGui : public CGui
{
public:
    using CGui::CGui;

    CGuiType* CreateType(CTokenReader& reader, int key) override;
};
