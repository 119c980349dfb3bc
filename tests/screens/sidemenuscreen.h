#pragma once

class CScreenDriver;

// Germany's side menus: the naval, air and army menus opened from the top
// bar, the first corps of the army menu expanded, then a waiting division
// of two brigades deployed from the deployment menu under that corps, and
// the army menu opened again.
void PlaySideMenus(CScreenDriver& driver);
// A day later the division stands under the corps and the queue is empty.
void CheckSideMenuSave(CScreenDriver& driver);
