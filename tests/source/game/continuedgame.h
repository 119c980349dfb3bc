#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "tests/morvanelib/io/tempdirectory.h"

// What the game saves once run on to the hour, and what it saves once
// loaded from the save (in the working folder) and run to the same hour: a
// loaded game goes on as the unbroken one when the two are equal.
inline std::pair<std::string, std::string> SavesWithoutAndWithStop(CHeadlessGame& game, const char* save,
                                                                    const CKovDate& later)
{
    EXPECT_TRUE(game.RunUntil(later));
    WriteSaveGame(game.GetState(), "save games/without stop.brel");
    EXPECT_TRUE(game.GetState().LoadSaveFile(save));
    game.Launch();
    EXPECT_TRUE(game.RunUntil(later));
    WriteSaveGame(game.GetState(), "save games/after load.brel");
    std::pair<std::string, std::string> saves{ReadFileBytes("save games/without stop.brel"),
                                              ReadFileBytes("save games/after load.brel")};
    if (saves.first.empty() || saves.second.empty())
        ADD_FAILURE() << "a save was not written";
    return saves;
}
