#pragma once

#include "morvanelib/tokens/persistent.h"

// Stands for a record of the saved game whose model comes with a later part
// of the game: it writes an empty block and passes over whatever its block
// holds, so that the save around it is read in step.
class CStandInBlock : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void Reset() {}
};
