/*
 * Checks the name a save file is listed under, and the name suggested for a new save from the
 * country, the date and the multiplayer flag.
 */
#include <gtest/gtest.h>

#include "source/app/savegamenames.h"
#include "source/game/kovdate.h"

namespace
{

TEST(SaveGameNamesTest, AListedFileShowsItsNameUpToTheFirstExtension)
{
    // The name is cut at the first ".brel", matched by case: "a.brel.brel" shows "a", but "a.BREL"
    // stays whole.
    const char* const cases[][2] = {
        {"a.brel.brel", "a"}, {"my game.brel", "my game"}, {"plain", "plain"}, {".brel", ""}, {"a.BREL", "a.BREL"}};
    for (const auto& [file, shown] : cases)
        EXPECT_EQ(GetSaveGameDisplayName(file), CString(shown)) << file;
}

TEST(SaveGameNamesTest, TheSuggestedNameJoinsTheCountryAndTheDate)
{
    struct CCase
    {
        const char* country;
        bool multiplayer;
        const char* name;
    };
    // Only the first space becomes an underscore, so "Union of Soviet Republics" keeps its later
    // spaces.
    const CCase cases[] = {
        {"United Kingdom", false, "United_Kingdom1936_01_01_00"},
        {"United Kingdom", true, "mp_United_Kingdom1936_01_01_00"},
        {"Union of Soviet Republics", false, "Union_of Soviet Republics1936_01_01_00"},
        {"France", false, "France1936_01_01_00"},
    };
    for (const CCase& test : cases)
        EXPECT_EQ(SuggestSaveGameName(test.country, CKovDate(1936, 1, 1), test.multiplayer), CString(test.name))
            << test.country;
    // The hour closes the name, in two digits.
    EXPECT_EQ(SuggestSaveGameName("X", CKovDate(1941, 12, 7, 14), false), CString("X1941_12_07_14"));
}

} // namespace
