#pragma once

// How the game set-up was reached from the lobby: 0 not from the lobby,
// 1 hosting a lobby game, 2 joining one.
void SetLobbyGameMode(int mode);
int GetLobbyGameMode();
