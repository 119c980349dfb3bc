#pragma once

#include <filesystem>

class CScreenDriver;

// The copy's spy chances at 1, so that ten spies find everything.
void PrepareCertainSpies(const std::filesystem::path& folder);
// Germany's espionage view with ten spies in every country: opened from the
// top bar on its first target, a command of the army tree expanded by its
// button, then the navy listed.
void PlayEspionageTarget(CScreenDriver& driver);
