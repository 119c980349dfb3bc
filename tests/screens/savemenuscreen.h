#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CScreenDriver;

// The in-game menu opened from the menu bar, then its save page; false when
// a button is missing.
bool OpenSavePage(CScreenDriver& driver);
// The save page's game rows' captions, in list order.
std::vector<std::string> ListedGames(const CScreenDriver& driver);
// The game saved through the save page under the name it offers; false
// when a button is missing.
bool SaveUnderTheOfferedName(CScreenDriver& driver);
// An older saved game, "old.brel.brel", in the save folder.
void PrepareOldSave(const std::filesystem::path& folder);
// The in-game menu's save page opened from the menu bar: the saved games
// listed and a name of the country and the date offered.
void PlaySaveMenu(CScreenDriver& driver);
// Saved under the offered name; the page opened again lists it first, its
// row chosen and saved again asks first, and declining writes nothing.
void CheckSaveMenuSave(CScreenDriver& driver);
