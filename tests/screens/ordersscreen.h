#pragma once

class CScreenDriver;

// Germany's air group in Berlin selected and, as its right click on a
// German province does, its mission dialog opened; its stance stepped to
// passive.
void PlayAirOrders(CScreenDriver& driver);
// Accept closes the dialog; a day later the save holds the group's mission
// over Cologne.
void CheckAirOrdersSave(CScreenDriver& driver);
