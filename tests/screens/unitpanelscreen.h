#pragma once

class CScreenDriver;

// Two German divisions selected: their unit boxes stacked at the list's
// start.
void PlayUnitBoxes(CScreenDriver& driver);
// The same, then the first box's leader panel opened and sorted by skill.
void PlayLeaderPanel(CScreenDriver& driver);
// The first leader the division may take assigned by its row's button:
// the next day's game has that leader in command.
void CheckLeaderPanelSave(CScreenDriver& driver);
