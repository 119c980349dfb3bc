#pragma once

class CScreenDriver;

// The proposal dialogs, each opened from its row of the diplomacy view's
// action list once the partner is selected.
// Germany proposes a trade to Sweden and drags the fuel slider.
void PlayTradeDialog(CScreenDriver& driver);
// Hungary asks Italy for a licence and ticks the first type.
void PlayLicenceDialog(CScreenDriver& driver);
// Germany lends Italy a force: the first army expanded, then ticked.
void PlayExpeditionDialog(CScreenDriver& driver);
// France, at peace, is called by Poland, attacked by Germany: the offer
// dialog shown as its icon would show it.
void PlayCallToArms(CScreenDriver& driver);
// France, quick-started, hears Germany's war on Poland: Poland's call waits
// behind its offer icon, whose click opens it.
void PlayCallToArmsFromIcon(CScreenDriver& driver);
// The call says France defends its ally; agreed, France is among the
// defenders of the next day's save.
void CheckCallToArmsAgreed(CScreenDriver& driver);
