#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/game/ref.h"

// The sunk ships still known, each as its owner's flag, its type's icon and
// key and its name, joined by commas and a framed "AND" before the last.
CString FormatSunkShipList(const CList<CRef>& ships);
