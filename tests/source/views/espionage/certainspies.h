#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The game folder's spy chances set to 1: with ten spies every unit and
// base is found and every connection made.
inline bool MakeSpiesCertain(const std::filesystem::path& gameFolder)
{
    const std::filesystem::path file = gameFolder / "common" / "defines.lua";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string lua = text.str();
    for (const char* define :
         {"SPY_CONNECTION_DETECTION_CHANCE", "SPY_BASE_CONNECTION_DETECTION_CHANCE", "SPY_UNIT_DETECTION_CHANCE"}) {
        const std::size_t at = lua.find(define);
        const std::size_t end = at != std::string::npos ? lua.find(',', at) : std::string::npos;
        if (end == std::string::npos)
            return false;
        lua.replace(at, end - at, std::string(define) + " = 1.0");
    }
    std::ofstream(file) << lua;
    return true;
}
