#include <gtest/gtest.h>

#include "source/country/graphicalculturetype.h"
#include "tests/source/common/tokentext.h"

namespace
{

TEST(GraphicalCultureTypeTest, EveryWordOfTheFileIsOneCultureAndCommentsAreNot)
{
    CTempDirectory directory;
    WriteFileBytes(directory / "graphicalculturetype.txt", "# cultures\nWesternGfx\n  \"CentralGfx\" Generic\n");
    ReadGraphicalCultureTypes(OpenDataFile((directory / "graphicalculturetype.txt").c_str()));
    for (const char* name : {"WesternGfx", "CentralGfx", "Generic"})
        EXPECT_NE(FindGraphicalCultureType(name), nullptr) << name;
    EXPECT_EQ(FindGraphicalCultureType("cultures"), nullptr);
    EXPECT_EQ(FindGraphicalCultureType("NordicGfx"), nullptr);
    CGraphicalCultureType* first = FindGraphicalCultureType("Generic");
    GetGraphicalCultureTypes().Add("Generic");
    EXPECT_NE(FindGraphicalCultureType("Generic"), first);
    GetGraphicalCultureTypes().RemoveAll();
}

} // namespace
