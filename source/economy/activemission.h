#pragma once

#include "source/common/rawblock.h"

// Stand-in until missions come: a country's running mission, kept as its
// saved block; a new one holds no mission.
class CActiveMission : public CRawBlock
{
public:
    bool HasMission() const { return !IsEmpty(); }
};
