#pragma once

#include <filesystem>

class CScreenDriver;

// The save of the game driver playing Germany alone until 1936.4.15, as
// "save games/driver.brel": the division that Germany's production finished
// meanwhile waits in its deployment queue.
void PrepareSpringSave(const std::filesystem::path& folder);
// Germany's side menus on that save: the naval, air and army menus opened
// from the top bar, the army menu's tree expanded down to the first corps
// and that corps expanded, then the waiting division deployed from the
// deployment menu under the corps, and the army menu opened again.
void PlaySideMenus(CScreenDriver& driver);
// An hour later the division stands under the corps and has left the queue.
void CheckSideMenuSave(CScreenDriver& driver);
// A division of the first corps shown alone in the unit panel: its first
// brigade's row opens the brigade view.
void PlayBrigadeView(CScreenDriver& driver);
// Germany's destroyer given two French victims: its row in the fleet's
// unit panel opens its brigade view, whose sunk button opens their list.
void PlaySunkShips(CScreenDriver& driver);
