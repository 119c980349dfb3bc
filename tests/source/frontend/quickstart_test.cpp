#include <gtest/gtest.h>

#include "source/frontend/quickstart.h"

namespace
{

TEST(QuickStartTest, TheSwitchesOfTheCommandLineChooseTheGame)
{
    const CQuickStart country = ParseQuickStart("morvane -start GER -seed 7");
    EXPECT_TRUE(country.requested);
    EXPECT_EQ(country.country, CString("GER"));
    EXPECT_TRUE(country.seeded);
    EXPECT_EQ(country.seed, 7);

    const CQuickStart bookmark = ParseQuickStart("morvane -start -seed 3");
    EXPECT_TRUE(bookmark.requested);
    EXPECT_TRUE(bookmark.country.IsEmpty());

    const CQuickStart load = ParseQuickStart("morvane -load autosave");
    EXPECT_TRUE(load.requested);
    EXPECT_EQ(load.load, CString("autosave"));
    EXPECT_FALSE(load.seeded);

    EXPECT_FALSE(ParseQuickStart("morvane -mod x").requested);
}

} // namespace
