#pragma once

// The program-wide objects that must exist from the first line of the program
// entry to its last: the log channels, the keyword table, the null objects and
// the empty registries. They are made in one explicit, fixed order, never by
// the order in which C++ initialises the globals of different files, and
// released in the reverse order. Each owner also makes its object on first
// use, so code that runs without the start-up (tests, tools) still finds it.

using CStartupRelease = void (*)();

// Adds the release of a holder; releases run last added first.
void AddStartupRelease(CStartupRelease release);

// Makes the engine's start-up objects in their order and adds their releases.
// The game layer makes its own afterwards (source/app/programobjects.h).
void CreateEngineStartupObjects();

// Runs every added release, last added first, and forgets them; the objects
// may be made again afterwards.
void ReleaseStartupObjects();
