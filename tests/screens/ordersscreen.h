#pragma once

class CScreenDriver;

// Germany's air group in Berlin selected and its mission dialog opened by
// a right click on a German province; its stance stepped to passive.
void PlayAirOrders(CScreenDriver& driver);
// Accept closes the dialog; a day later the save holds the group's mission
// over Cologne.
void CheckAirOrdersSave(CScreenDriver& driver);
// Germany's division in Hamburg selected and, in the GUI's order mode, its
// orders dialog opened by a right click on a German neighbour.
void PlayLandOrders(CScreenDriver& driver);
// Accept closes the dialog; a day later the save holds the division's move.
void CheckLandOrdersSave(CScreenDriver& driver);
