#pragma once

#include "morvanelib/window/application.h"

class CSettings;

// The game's application: the window titled "Brel", opening on the front end.
class CKovApplication : public CApplication
{
public:
    CKovApplication(CSystemInterface* system, CSettings* settings);

    // Shows the window and makes the front end the first screen.
    void Init() override;
};
