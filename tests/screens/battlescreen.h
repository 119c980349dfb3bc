#pragma once

#include <filesystem>

class CScreenDriver;

// The game driver's sample with Hungary's war on Czechoslovakia declared on
// 1936.2.1, saved on the next day as "save games/brno.brel", and the same
// save played on by the driver for three days as Czechoslovakia with the
// screens' seed, as "save games/brno_driver.brel".
void PrepareBrnoBattle(const std::filesystem::path& folder);
// Czechoslovakia's outliner lists the land battles by its check box; the
// Brno battle's row clicked opens the combat window.
void PlayBrnoBattle(CScreenDriver& driver);
// Seventy-two hours on with the battle shown in every frame, the game is
// saved as the driver saved it without screens (but for the player's slider
// locks, which only a game with screens writes).
void CheckBrnoBattleSave(CScreenDriver& driver);
