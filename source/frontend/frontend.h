#pragma once

#include "source/app/kovidler.h"

// The front end, the first screen of the program. Stands for the menus until
// they come: it draws empty frames and waits for the player to close the
// window.
class CFrontEnd : public CKovIdler
{
public:
    void Update() override;
};
