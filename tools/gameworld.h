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

// Writes a whole game folder for a generated world: the sample folder's
// files but for its map, history, countries, bookmarks, events, decisions,
// missions and tutorial, and in their place the generated map with its
// names, countries cut from the land of each continent (tags, names,
// colours, politics, ministers), their history (owners, cores, capitals,
// industry, resources, infrastructure), orders of battle of divisions on
// each country's land, and the texts of every name. The same settings give
// the same files. Throws std::runtime_error for settings it cannot meet and
// CFileException when a file cannot be read or written.
struct CGameWorldSummary
{
    int provinces = 0;
    int countries = 0;
    int divisions = 0;
};

CGameWorldSummary WriteGameFolder(const CGameWorldSettings& settings, const std::string& folder);
