#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/samplegamecopy.h"
#include "tests/support/fixturepath.h"

// The year of `make run`, played by the game driver on a copy of the game
// folder inside the folder; the save's path.
inline std::string PlayTheYear(const CTempDirectory& folder)
{
    CopySampleGame(folder / "game");
    const std::string save = folder / "year.brel";
    const std::string command = std::string(MORVANE_GAMEDRIVER) + " --declare-war HUN CZE 1936.2.1 --commands " +
                                FixturePath("/../../tools/scenarios/1936.txt") + " --save \"" + save + "\" \"" +
                                (folder / "game") + "\" > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return save;
}
