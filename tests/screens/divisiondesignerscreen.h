#pragma once

class CScreenDriver;

// Germany's division designer with its first template loaded and the
// brigade picker sorted by softness.
void PlayDivisionDesigner(CScreenDriver& driver);
// A brigade of the template swapped for a picked one, the template saved
// and the division accepted: a day later the save holds the division on
// the queue and the edited template.
void CheckDivisionDesignerSave(CScreenDriver& driver);
