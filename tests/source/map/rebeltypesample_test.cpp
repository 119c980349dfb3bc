/*
 * Checks the rebel types of the sample game's own data against known keys and values. The first
 * test reads the database as the sample game fixture leaves it; the second loads the same file
 * once more with a log recorder in place and checks what the load reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/economy/ideology.h"
#include "source/map/rebeltype.h"
#include "source/units/subunitdefinition.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace {

class RebelTypeSampleTest : public CSampleGameTest
{
};

TEST_F(RebelTypeSampleTest, TheSampleHasABoundIndependenceARoamingAndADefectionType)
{
    const CRebelTypeDataBase& types = GetRebelTypeDataBase();
    ASSERT_EQ(types.GetCount(), 3);
    const CRebelType& nationalist = *types.Find("nationalist");
    EXPECT_EQ(nationalist.GetArea(), 0);
    EXPECT_EQ(nationalist.GetIndependence(), 1);
    // The key shows that the name resolved to a real definition and not to the null object that
    // stands in for an unknown name.
    EXPECT_EQ(nationalist.GetUnit()->GetKey(), "militia_brigade");
    EXPECT_EQ(nationalist.GetTitle(), "Nationalists");

    const CRebelType& anarchist = *types.Find("anarchist");
    EXPECT_EQ(anarchist.GetArea(), 1);
    EXPECT_EQ(anarchist.GetIdeology()->GetKey(), "left_wing_radical");
    EXPECT_TRUE(anarchist.IsSmart());

    const CRebelType& separatist = *types.Find("separatist");
    EXPECT_EQ(separatist.GetDefection(), 1);
    EXPECT_EQ(separatist.GetDefectDelay(), 12);
    EXPECT_EQ(separatist.GetUnit()->GetKey(), "infantry_brigade");
}

TEST_F(RebelTypeSampleTest, LoadingLogsEachTypeNumberedFromZero)
{
    CLogRecorder log;
    // The types are already loaded once, so this load has to start afresh: three lines numbered
    // from 0, not further entries numbered from 3. The recorder must exist before it.
    GetRebelTypeDataBase().Load(OpenDataFile(GetDirectorySettings()->GetFilePath(kFolderCommon, "rebel_types.txt")));
    const std::vector<std::string> lines = log.GetLines(LOG_SETUP);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Rebel Type #0 tag = nationalist\n");
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
}

} // namespace
