#pragma once

class CScreenDriver;

// GER's "1. Armee" alone selected, then the first row of its child box
// clicked: the child is then the only selected unit.
void PlayArmyComposition(CScreenDriver& driver);
// GER's "Kriegsmarine" alone selected, then its "select_land" clicked: the
// division aboard is then the only selected unit.
void PlayFleetComposition(CScreenDriver& driver);
