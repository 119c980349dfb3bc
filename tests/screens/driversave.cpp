/*
 * Runs the game driver through the shell with its output dropped, quoting the folder against
 * spaces in its path.
 */
#include "tests/screens/driversave.h"

#include <gtest/gtest.h>

#include <cstdlib>

void RunGameDriver(const std::filesystem::path& folder, const std::string& options)
{
    const std::string command =
        std::string(MORVANE_GAMEDRIVER) + " " + options + " \"" + folder.string() + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
