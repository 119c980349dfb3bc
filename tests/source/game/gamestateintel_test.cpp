#include <gtest/gtest.h>

#include <deque>

#include "source/game/gamestate.h"
#include "tests/source/game/gamefolder.h"

namespace
{

using GameStateIntelTest = CGameFolderTest;

TEST_F(GameStateIntelTest, AFullRefreshGoesFirstAndOtherRequestsAreIgnored)
{
    CCurrentGameState state;
    for (int request : {5, 0, -1, 9, -2, -1, 5})
        state.QueueRefresh(request);
    EXPECT_EQ(state.GetRefreshQueue(), (std::deque<int>{-1, -1, 5, 9, 5}));
    state.Reset();
    EXPECT_TRUE(state.GetRefreshQueue().empty());
}

} // namespace
