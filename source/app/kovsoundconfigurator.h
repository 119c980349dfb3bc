#pragma once

#include "morvanelib/sound/soundconfigurator.h"

// A sound definition of the game: its file is found in the sound folder, the
// mod's or the base game's as the mod's mode for that folder says.
class CKovSoundConfigurator : public CSoundConfigurator
{
public:
    using CSoundConfigurator::CSoundConfigurator;

protected:
    // A name that would leave the sound folder is logged and leaves the file
    // empty, so that nothing is opened.
    void ReadFile(CTokenReader& reader) override;
};
