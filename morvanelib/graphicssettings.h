#pragma once

#include "morvanelib/persistent.h"

// The "graphics" block of the settings file. Its keys and the hardware check
// come with the graphics device; until then the block reads and writes no key.
class CGraphicsSettings : public CPersistent
{
public:
    virtual void DetectHardware() {}
};
