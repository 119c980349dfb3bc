/*
 * Loads the map of the sample game, not a made-up test world, and checks that its data give no
 * errors and that its colour file covers all groups. A failure here can therefore come from an
 * edit to the game data as well as from the code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/map/map.h"
#include "source/map/region.h"
#include "source/map/regioncolors.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/mapfixture.h"
#include "tests/support/fixturepath.h"

namespace {

// The sample game's map, as committed, loads cleanly: a check of its data.
class SampleWorldTest : public CMapTest
{
protected:
    SampleWorldTest() : CMapTest(std::string(FixturesDir()) + "/../../game") {}
};

TEST_F(SampleWorldTest, LoadsWithoutAnErrorLine)
{
    // The recorder has to exist before the map is created, as the loading itself is what must log
    // nothing.
    CLogRecorder log;
    const CMap& map = *CreateMap(nullptr);
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    // The lower bounds keep a map that loaded almost nothing from passing for want of errors.
    EXPECT_GT(map.GetNumProvinces(), 300);
    EXPECT_GT(map.GetNavalNodeCount(), 100);
}

TEST_F(SampleWorldTest, ColoursEveryRegionAndContinent)
{
    // Without options this copies the files of the folder but not its subfolders.
    std::filesystem::copy(std::string(FixturesDir()) + "/../../game/interface", "interface");
    CMap& map = *CreateMap(nullptr);
    CLogRecorder log;
    LoadRegionColors(map);
    EXPECT_TRUE(log.GetLines(LOG_MORVANE_ERROR).empty());
    for (const auto& region : map.GetRegions())
        EXPECT_FALSE(region->GetColor().IsWhite()) << region->GetKey();
    for (const auto& continent : map.GetContinents())
        EXPECT_FALSE(continent->GetColor().IsWhite()) << continent->GetName();
}

}  // namespace
