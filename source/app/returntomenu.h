#pragma once

class CKovApplication;

// The game state back at the scenario's start without players, under the
// busy cursor, and the front end installed as the application's next idler.
void ReturnToMainMenu(CKovApplication& application);
