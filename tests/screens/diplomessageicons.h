#pragma once

class CScreenDriver;

// Three offers to Germany wait in the offer row; the pointer rests on the
// second, whose tooltip shows.
void PlayDiploMessageIcons(CScreenDriver& driver);
// Hungary's alliance offer posted to Germany: its icon clicked shows the
// offer's dialog.
void PlayOfferAlliance(CScreenDriver& driver);
// Agreed: the alliance holds, and the next day's save has it.
void CheckOfferAllianceSave(CScreenDriver& driver);
