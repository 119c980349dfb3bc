#pragma once

#include <filesystem>
#include <string>

// The game driver run on the copy with the options, writing its save as
// "save games/driver.brel"; a failing run fails the test.
void RunGameDriver(const std::filesystem::path& folder, const std::string& options);
