#pragma once

class CScreenDriver;

// Three offers to Germany wait in the offer row; the pointer rests on the
// second, whose tooltip shows.
void PlayDiploMessageIcons(CScreenDriver& driver);
// Hungary's alliance offer posted to Germany: its icon comes with the
// offer's sound, and clicked shows the offer's dialog.
void PlayOfferAlliance(CScreenDriver& driver);
// Agreed: the alliance holds, and the next hour's save has it.
void CheckOfferAllianceSave(CScreenDriver& driver);
