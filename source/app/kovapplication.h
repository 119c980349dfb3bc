#pragma once

#include <memory>

#include "morvanelib/window/application.h"
#include "source/app/programhost.h"
#include "source/config/defines.h"

class CKovGraphics;
class CSettings;

// The game's application: the window titled "Brel", opening on the front end.
// The program entry loads the texts before it exists; it loads and releases
// the rest of the game data.
class CKovApplication : public CApplication, public CProgramApplication
{
public:
    CKovApplication(CSystemInterface* system, CSettings* settings);
    ~CKovApplication() override;

    // Loads the game data, shows the window, makes the graphics device on it
    // and makes the front end the first screen. A file that cannot be read
    // throws CFileException, a device that cannot be made
    // CGraphicsException.
    void Init() override;
    void Run() override { CApplication::Run(); }

private:
    CDefinesReloader m_definesReloader;
    bool m_worldLoaded = false;
    // Goes before the window it draws into, which the base owns.
    std::unique_ptr<CKovGraphics> m_graphics;
};
