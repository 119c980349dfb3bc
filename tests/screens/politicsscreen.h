#pragma once

class CScreenDriver;

// Germany's politics screen opened from the top bar.
void PlayPolitics(CScreenDriver& driver);
// Its foreign minister's replace button clicked: the candidates to choose
// from.
void PlayPoliticsMinisters(CScreenDriver& driver);
// Konrad Albrecht selected: his cabinet row follows, and a day later the
// save holds him as GER's foreign minister.
void CheckPoliticsMinistersSave(CScreenDriver& driver);

// Germany's politics screen: the conscription row's selection opened, and
// the confirmation of the one-year draft asked for.
void PlayPoliticsLaws(CScreenDriver& driver);
// Agreed: a day later the save holds GER's one-year draft.
void CheckPoliticsLawsSave(CScreenDriver& driver);
// Italy's politics screen: the policies for Albania, whose Vlore Italy
// holds, to choose from.
void PlayPoliticsOccupation(CScreenDriver& driver);
// The puppet administration chosen: a day later the save holds it toward
// Albania.
void CheckPoliticsOccupationSave(CScreenDriver& driver);
// Czechoslovakia's politics screen: Slovakia chosen among the puppets, its
// confirmation asked for.
void PlayPoliticsPuppet(CScreenDriver& driver);
// Agreed: a day later Slovakia is Czechoslovakia's vassal owning its cores.
void CheckPoliticsPuppetSave(CScreenDriver& driver);
