#pragma once

#include <memory>

#include "morvanelib/window/application.h"

class CKovGraphics;
class CSettings;

// The game's application: the window titled "Brel", opening on the front end.
class CKovApplication : public CApplication
{
public:
    CKovApplication(CSystemInterface* system, CSettings* settings);
    ~CKovApplication() override;

    // Shows the window, makes the graphics device on it and makes the front
    // end the first screen. A device that cannot be made throws
    // CGraphicsException.
    void Init() override;

private:
    // Goes before the window it draws into, which the base owns.
    std::unique_ptr<CKovGraphics> m_graphics;
};
