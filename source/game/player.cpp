/*
 * Sets automation flags, silently ignoring an index or value out of range.
 */
#include "source/game/player.h"

void CPlayer::SetAutomationFlag(int index, int value)
{
    if (index >= 0 && index < kAutomationCount && (value == 0 || value == 1))
        automation[index] = value;
}
