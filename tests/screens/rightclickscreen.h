#pragma once

class CScreenDriver;

// Germany's capital right-clicked with nothing selected opens no menu (no
// province offers unit types yet); the menu opened over the menu bar's
// button offers to reload its layout file and to close.
void PlayRightClickMenu(CScreenDriver& driver);
// A click on the close row hides the menu and changes nothing else.
void CheckRightClickMenuCloses(CScreenDriver& driver);
