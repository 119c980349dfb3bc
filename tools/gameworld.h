#pragma once

#include <string>

#include "tools/worldgenerator.h"

struct CGameWorldSettings
{
    CWorldSettings map;
    int countries = 150;
    // The game folder whose rules, units, technologies, scripts, interface,
    // pictures, sounds and music the world plays with.
    std::string sampleFolder = "game";
};

struct CGameWorldSummary
{
    int provinces = 0;
    int countries = 0;
    int divisions = 0;
};

// Writes a whole game folder for a generated world: the sample folder's
// files but for its map, history, countries, bookmarks, events, decisions,
// missions, tutorial, flags and the triggered modifiers that name its
// countries, and in their place the generated map with its names,
// countries cut from the land of each continent (tags, names, colours,
// flags, politics, ministers), their history (owners, cores, capitals,
// industry, resources, infrastructure), orders of battle of divisions on
// each country's land, and the texts of every name. The same settings give
// the same files. Throws std::runtime_error for settings it cannot meet or a
// folder that is not empty, and CFileException when a file cannot be read
// or written.
CGameWorldSummary WriteGameFolder(const CGameWorldSettings& settings, const std::string& folder);
