/*
 * Holds one mode number for the whole program, 0 until set.
 */
#include "source/frontend/lobbygamemode.h"

namespace
{

int g_lobbyGameMode = 0;

} // namespace

void SetLobbyGameMode(int mode)
{
    g_lobbyGameMode = mode;
}

int GetLobbyGameMode()
{
    return g_lobbyGameMode;
}
