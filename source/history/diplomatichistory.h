#pragma once

#include "source/common/standinblock.h"

// Stand-in until the scenario history comes: the dated diplomatic entries of
// a saved game are read and passed over.
class CDiplomaticHistory : public CStandInBlock
{
};
