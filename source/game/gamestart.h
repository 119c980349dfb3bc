#pragma once

#include <functional>

class CCurrentGameState;
class CKovIdler;
class TTimer;

// What opening a game does to the game state, alike on the game's screen and
// in a game without screens, so that both play one game from one seed. The
// scenario's wars and relations go to the game, the owner areas, the
// provinces' time, a new game's orders of battle, sliders, bases, intel,
// supply network and first day's goods are set up and the AI starts; the
// idler is the one the game reports to meanwhile. Each stage's seconds, read
// from the timer, go to the timing log.
void StartGameModel(CCurrentGameState& state, CKovIdler& idler, TTimer& timer);

// A new game's step: a province the rebels hold at the start is theirs from
// the start, so its first controller entry naming them takes the game's date,
// or a new entry of that date when its history holds none.
void DateRebelControlFromTheStart(const CCurrentGameState& state);

// One frame of a running game's model: the clock moved on by the seconds
// (none while paused), the commands that arrived, every queued AI job, then
// the commands the AI posted, so that a game saved after the frame holds
// their effects.
void RunGameModelFrame(CCurrentGameState& state, float seconds, const std::function<void()>& updateSession);
