#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/input/inputevent.h"

// The events an idler collects for one frame, handed to the GUI manager's
// dispatch; a walk of it only marks the events it removes.
using CInputEventList = CList<CInputEvent>;
