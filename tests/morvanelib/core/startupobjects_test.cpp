/*
 * Checks that registered release functions run in reverse order and are then forgotten, and that
 * engine objects freed this way come back, filled as at first, when next asked for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/core/startupobjects.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/colorcodetable.h"

namespace {

std::vector<int> g_released;

// Each number makes a separate plain function, so a bare function pointer can tell which release
// ran.
template <int Number>
void RecordRelease()
{
    g_released.push_back(Number);
}

TEST(StartupObjectsTest, ReleasesRunLastAddedFirstAndOnce)
{
    g_released.clear();
    AddStartupRelease(&RecordRelease<1>);
    AddStartupRelease(&RecordRelease<2>);
    AddStartupRelease(&RecordRelease<3>);
    ReleaseStartupObjects();
    EXPECT_EQ(g_released, (std::vector<int>{3, 2, 1}));
    ReleaseStartupObjects();
    EXPECT_EQ(g_released.size(), 3u);
}

// A released holder is empty: its owner makes the object anew on next use.
TEST(StartupObjectsTest, ReleasedEngineObjectsAreMadeAnewOnUse)
{
    CreateEngineStartupObjects();
    EXPECT_EQ(GetLogChannelTable().GetSize(), 23);
    // The added entry marks this table: a count of 0 after the release shows that a new one was
    // made.
    ASSERT_TRUE(GetColorCodeTable().Add('R', CColor(1, 0, 0, 1)));
    ReleaseStartupObjects();

    EXPECT_EQ(GetColorCodeTable().GetCount(), 0);
    ASSERT_NE(FindLogChannel(LOG_SETUP), nullptr);
    EXPECT_EQ(FindLogChannel(LOG_SETUP)->GetName(), "Setup");
    EXPECT_EQ(GetLogChannelTable().GetSize(), 23);
}

} // namespace
