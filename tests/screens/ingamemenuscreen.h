#pragma once

class CScreenDriver;

// The game run to its second month, the message log opened from the menu
// bar: the month's messages listed, the newest last.
void PlayMessageLog(CScreenDriver& driver);
// The in-game menu opened from the menu bar of a running game, which pauses.
void PlayInGameMenu(CScreenDriver& driver);
// The menu's message settings page with only the combat category checked:
// the combat types listed with their switches.
void PlayMessageSettings(CScreenDriver& driver);
