#pragma once

#include <memory>

class CKovApplication;
class CSettings;
class CSystemInterface;

// The application of a program without a display that plays its games
// through a CHeadlessGame, which holds the game's session, and runs no main
// loop: Init is run on the null platform. It keeps no session of its own:
// an offline one that is never updated is handed a copy of every command the
// game posts and holds them all. Its front end, never entered, gets none.
std::unique_ptr<CKovApplication> StartHeadlessApplication(CSystemInterface* system, CSettings* settings);
