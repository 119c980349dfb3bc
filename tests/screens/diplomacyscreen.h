#pragma once

#include <filesystem>

class CScreenDriver;

// Germany's diplomacy view: opened from the top bar, sorted by threat, then
// the axis symbol clicked, which lists the axis.
void PlayDiplomacyView(CScreenDriver& driver);
// Germany's diplomacy view: Poland's row clicked, then the relation list
// toggled in and sorted by nation.
void PlayDiplomacyPanel(CScreenDriver& driver);
// The copy's start without the German-Polish pact, so that Germany may
// propose one.
void PrepareWithoutPolishPact(const std::filesystem::path& folder);
// Germany's non-aggression pact for Poland asked for from its action row.
void PlayProposalDialog(CScreenDriver& driver);
// Agreed: Germany's diplomat leaves for Poland, which the next day's save
// holds.
void CheckProposalSave(CScreenDriver& driver);
// Germany's diplomacy view with its decisions: the one open from the start
// first.
void PlayDecisionsList(CScreenDriver& driver);
// The open decision taken by its button: the next day's save holds its flag.
void CheckDecisionSave(CScreenDriver& driver);
