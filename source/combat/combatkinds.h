#pragma once

// Every kind of battle, for the code that makes or reads any of them.
#include "source/combat/aircombat.h"
#include "source/combat/bombingraid.h"
#include "source/combat/combat.h"
#include "source/combat/landcombat.h"
#include "source/combat/navalcombat.h"
