#pragma once

#include "source/common/standinblock.h"

// The running battles; saved as a block of the game state.
class CCombatManager : public CStandInBlock
{
};

class CKovIdler;

// The hour's battle step: the start, the step and the end of every running
// battle. It comes with the battles.
inline void HourlyCombatUpdate(CKovIdler*) {}
