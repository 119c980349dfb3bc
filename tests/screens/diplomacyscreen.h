#pragma once

class CScreenDriver;

// Germany's diplomacy view: opened from the top bar, sorted by threat, then
// the axis symbol clicked, which lists the axis.
void PlayDiplomacyView(CScreenDriver& driver);
