#pragma once

#include <vector>

#include "morvanelib/platform/sound.h"

// The sounds played, by id.
class CPlayedSounds : public CNullSound
{
public:
    void PlaySound(int id) override { played.push_back(id); }
    std::vector<int> played;
};
