#pragma once

#include <filesystem>
#include <string>

#include "tests/support/fixturepath.h"
#include "tools/gameworld.h"

// A generated game folder of about the number of provinces and the number of
// countries (tools/gameworld.h) on the sample's rules, written once into the
// system's temporary folder and kept there for later runs: the world of
// 10,000 provinces takes about 20 s to write.
inline std::filesystem::path GetGameWorldFolder(int provinces, int countries)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
        ("morvane-bench-game-" + std::to_string(provinces) + "-" + std::to_string(countries));
    // The game-play settings are the last file written.
    if (!std::filesystem::exists(folder / "gameplaysettings.txt")) {
        CGameWorldSettings settings;
        settings.map = ScaleWorldSettings(provinces);
        settings.countries = countries;
        settings.sampleFolder = SampleGameDir();
        WriteGameFolder(settings, folder.string());
    }
    return folder;
}
