#pragma once

#include <filesystem>

class CScreenDriver;

// An older saved game, "old.brel.brel", in the save folder.
void PrepareOldSave(const std::filesystem::path& folder);
// The in-game menu's save page opened from the menu bar: the saved games
// listed and a name of the country and the date offered.
void PlaySaveMenu(CScreenDriver& driver);
// Saved under the offered name; the page opened again lists it first, its
// row chosen and saved again asks first, and declining writes nothing.
void CheckSaveMenuSave(CScreenDriver& driver);
