#pragma once

#include "source/common/standinblock.h"

// The weather simulation; saved as a block of the game state.
class CWeatherManager : public CStandInBlock
{
public:
    // Advances the weather by one hour; it comes with the weather model.
    void HourlyUpdate() {}
};
