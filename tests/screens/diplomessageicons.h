#pragma once

class CScreenDriver;

// Three offers to Germany wait in the offer row; the pointer rests on the
// second, whose tooltip shows.
void PlayDiploMessageIcons(CScreenDriver& driver);
