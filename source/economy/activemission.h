#pragma once

#include "morvanelib/core/string.h"
#include "source/common/rawblock.h"

// Stand-in until missions come: a country's running mission, kept as its
// saved block; a new one holds no mission.
class CActiveMission : public CRawBlock
{
public:
    bool HasMission() const { return !IsEmpty(); }
    // The mission's key; empty until missions are read.
    CString GetKey() const { return CString(); }
};
