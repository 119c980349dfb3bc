#pragma once

#include <filesystem>
#include "tests/support/fixturepath.h"

// Copies the sample game folder of the repository into the folder, without
// what the program writes there.
inline void CopySampleGame(const std::filesystem::path& to)
{
    const std::filesystem::path game = std::filesystem::path(FixturesDir()) / ".." / ".." / "game";
    std::filesystem::copy(game, to, std::filesystem::copy_options::recursive);
    for (const char* written : {"save games", "logs", "settings.txt", "map/cache"})
        std::filesystem::remove_all(to / written);
}
