#pragma once

#include "morvanelib/grammartags.h"
#include "morvanelib/systemsettings.h"

// The player's settings: the engine's settings and the game's own keys.
class CSettings : public CSystemSettings
{
public:
    // The grammar request of the player's language.
    CGrammarTags GetGuiBlock() const;
};

// The one settings object, made with the defaults on first use.
CSettings* GetSettings();
