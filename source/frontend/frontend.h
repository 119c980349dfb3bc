#pragma once

#include "source/app/kovidler.h"

class CKovApplication;

// The front end, the first screen of the program. Stands for the menus until
// they come: entered, it has the application make the graphical map; then it
// draws empty frames and waits for the player to close the window.
class CFrontEnd : public CKovIdler
{
public:
    explicit CFrontEnd(CKovApplication& application) : m_application(application) {}

    void Enter() override;
    void Update() override;

private:
    CKovApplication& m_application;
    bool m_quickStartTried = false;
};
