/*
 * Starts a new game on the sample's data and checks, before any game time is run, that the
 * research queues of five powers hold from three to five entries; the tag is printed on failure.
 */
#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/headlessgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

using SliderSampleTest = CSampleGameTest;

// The major powers start with a research queue of their own.
TEST_F(SliderSampleTest, TheMajorPowersStartWithAResearchQueue)
{
    CHeadlessGame game;
    game.StartNewGame();
    for (const char* letters : {"GER", "ENG", "FRA", "ITA", "SOV"}) {
        const CCountry& country = *LookupCountryTag(letters).GetCountry();
        EXPECT_GE(country.GetResearchQueue().GetSize(), 3) << letters;
        EXPECT_LE(country.GetResearchQueue().GetSize(), 5) << letters;
    }
}

} // namespace
