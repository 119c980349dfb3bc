#pragma once

// The generated world of 10,000 provinces on 4096 x 2048 pixels, with the
// provinces' names, that the benchmarks share, and worlds of other sizes.

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/world.h"
#include "tools/worldgenerator.h"

// The building types whose positions the map reads: the naval base makes
// ports. Roads are built where a benchmark needs them.
inline const char* const kBuildings = "naval_base = { naval_capacity = 1 port = yes onmap = yes }\n"
                                      "air_base = { air_capacity = 1 onmap = yes }\n"
                                      "infrastructure = { infrastructure = 0.1 max_level = 10 }\n";

// A generated world of about the number of provinces, on a map of the
// 10,000-province world's pixels per province and shape, generated once
// into the system's temporary folder and kept there for later runs.
inline std::filesystem::path GetWorldFolder(int provinces)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("morvane-bench-world-" + std::to_string(provinces));
    const std::filesystem::path names = folder / "localisation" / "provinces.csv";
    if (!std::filesystem::exists(folder / "map" / "default.map") || !std::filesystem::exists(names)) {
        std::filesystem::create_directories(folder / "map");
        std::filesystem::create_directories(folder / "common");
        std::filesystem::create_directories(folder / "localisation");
        WriteWorldFiles(GenerateWorld(ScaleWorldSettings(provinces)), (folder / "map").string(), names.string());
    }
    // Written every time, so that a world kept from an earlier run has the
    // building types of this one.
    std::ofstream(folder / "common" / "buildings.txt") << kBuildings;
    return folder;
}

inline std::filesystem::path GetWorldFolder()
{
    return GetWorldFolder(CWorldSettings().provinces);
}
