#pragma once

class CScreenDriver;

// Germany's air group in Berlin selected and, as its right click on Berlin
// does, its mission dialog opened; night flying clicked.
void PlayAirOrders(CScreenDriver& driver);
// "accept" posts the mission: the dialog closes, and a day later the
// group's saved order is the chosen mission with its target provinces.
void CheckAirOrdersSave(CScreenDriver& driver);
