#pragma once

#include <filesystem>

class CScreenDriver;

// Germany starts with its destroyers' guns at level 2.
void PrepareDestroyerGuns(const std::filesystem::path& folder);
// Germany's ship builder with the destroyer chosen at the older level 1 of
// its guns, the choice of levels open again to show it.
void PlayShipBuilder(CScreenDriver& driver);
// Two destroyers ordered one after the other: a day later the save holds
// them on the queue at the chosen levels.
void CheckShipBuilderSave(CScreenDriver& driver);
