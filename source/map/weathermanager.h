#pragma once

#include "source/common/standinblock.h"

// The weather simulation; saved as a block of the game state.
class CWeatherManager : public CStandInBlock
{
public:
    // The hour's large-scale step before the provinces' own: so far only the
    // weather defines taken, as on a map without low-pressure zones; the
    // fronts come with the zones.
    void HourlyUpdate();
};
