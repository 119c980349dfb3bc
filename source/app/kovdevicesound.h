#pragma once

#include "morvanelib/sound/devicesound.h"

// The game's sound effects: their files come from the game's sound folder.
class CKovDeviceSound : public CDeviceSound
{
public:
    using CDeviceSound::CDeviceSound;

    void ReadSoundDefinitions(CTokenReader& reader) override;
};
