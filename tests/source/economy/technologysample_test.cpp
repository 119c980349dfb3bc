#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "tests/source/game/samplegame.h"

using testing::HasSubstr;

namespace {

using TechnologySampleTest = CSampleGameTest;

// Every technology is saved, the null one and those at level 0 too, and
// the research state reads back to the same bytes.
TEST_F(TechnologySampleTest, ASaveHoldsEveryTechnologyAndReadsBackAlike)
{
    CHeadlessGame game;
    game.StartNewGame();
    WriteSaveGame(game.GetState(), "save games/start.brel");
    const std::string saved = ReadGameFile("save games/start.brel");
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    ASSERT_GT(technologies.GetNumberOfTechnologies(), 10);
    for (int index = 0; index < technologies.GetNumberOfTechnologies(); ++index)
        EXPECT_THAT(saved, HasSubstr(technologies.GetTechnology(index)->GetKey().GetString() + "={0 0.000}\r\n"));

    ASSERT_TRUE(game.GetState().LoadSaveFile("save games/start.brel"));
    WriteSaveGame(game.GetState(), "save games/loaded.brel");
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), saved);
}

} // namespace
