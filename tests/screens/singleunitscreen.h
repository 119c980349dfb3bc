#pragma once

class CScreenDriver;
class CUnit;

// The German unit of the name; null for none.
CUnit* FindGermanUnit(const char* name);
// Germany's 1st army selected and automated by its check box; null (with a
// failure) when it cannot be.
CUnit* AutomateFirstArmy(CScreenDriver& driver);
// Germany's 1st army selected, automated by its check box, and the stance
// selector of the rebuilt panel opened.
void PlaySingleUnitAI(CScreenDriver& driver);
// A German division detached by its button, then its attachment panel
// opened.
void PlayAttachmentPanel(CScreenDriver& driver);
// A new unit split off a German division and a brigade moved to it in the
// reorganisation window.
void PlayReorgPanel(CScreenDriver& driver);
// A day later the save holds the new division with the brigade, under the
// old one's parent.
void CheckReorgSave(CScreenDriver& driver);
// The disband button of a German division clicked: the confirmation asks.
void PlayDisbandConfirm(CScreenDriver& driver);
