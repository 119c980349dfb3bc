#pragma once

class CProductionView;
class CScreenDriver;

// Germany's production screen opened from the top bar; null when it did
// not open.
CProductionView* OpenProductionScreen(CScreenDriver& driver);

// Germany's production screen: opened from the top bar, the production
// slider dragged to the right.
void PlayProductionScreen(CScreenDriver& driver);
// The same drag: in that frame the other sliders give way, so that the
// values still add up to the country's IC.
void PlaySliderGroup(CScreenDriver& driver);
// Two transports ordered side by side and accepted, the screen closed: a
// day later the save holds both, and the raised production share.
void CheckProductionSave(CScreenDriver& driver);
// The transports' confirmation, two runs side by side.
void PlayBuildConfirmation(CScreenDriver& driver);
// A convoy's details opened from its row, and the convoy settings.
void PlayConvoyWindows(CScreenDriver& driver);
// The production screen's automation arrow clicked: the screen shows the
// AI in charge of production.
void PlayProductionAutomation(CScreenDriver& driver);
// A day later Germany's AI has a production minister and the save's
// automation list holds 1 for production.
void CheckProductionAutomationSave(CScreenDriver& driver);
