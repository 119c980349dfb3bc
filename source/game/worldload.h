#pragma once

// What a new game needs from the game folder, the working directory, loaded
// in the order of the program's start-up: the localised texts of every CSV
// file of the localisation folder, the defines (through
// "script/autoexec.lua"), the modifier types and rules, the static and event
// modifiers, the building types, the technology categories and folders,
// the map, the sub-unit types, the combat events, the countries and the triggered
// modifiers. The data-folder settings must exist, with the mod loaded. A
// file that cannot be read throws CFileException, and so does a
// localisation folder without texts: the game folder is then not one.
void LoadWorld(int language);

// Releases the game state built on the world, then what LoadWorld loaded,
// in the reverse order.
void ReleaseWorld();

// What LoadWorld loads after the texts, which the program entry loads before
// the application exists; and its release, which leaves the texts.
void LoadWorldData();
void ReleaseWorldData();

// The texts of every CSV file of the localisation folder, in one language:
// the base files whose names (exactly, case included) the mod does not have,
// then the mod's. Throws CFileException when there are none.
void LoadTexts(int language);

// The start-up script builds the table "defines" in every Lua state; the
// defines are read from it.
void LoadDefines();
