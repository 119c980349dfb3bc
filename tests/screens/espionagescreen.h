#pragma once

#include <filesystem>

class CScreenDriver;

// The copy's spy chances at 1, so that ten spies find everything.
void PrepareCertainSpies(const std::filesystem::path& folder);
// Germany's espionage view with ten spies in every country: opened from the
// top bar on its first target, a command of the army tree expanded by its
// button, then the navy listed.
void PlayEspionageTarget(CScreenDriver& driver);
// The save of half a year that the game driver plays on the copy, as
// "save games/driver.brel".
void PrepareHalfYearSave(const std::filesystem::path& folder);
// Germany's espionage view on that save: France's row clicked, its priority
// raised by its button, and the technology mission chosen there, whose
// confirmation asks.
void PlayEspionage(CScreenDriver& driver);
// Agreed: a day later the save holds GER's new priority and mission toward
// France.
void CheckEspionageSave(CScreenDriver& driver);
