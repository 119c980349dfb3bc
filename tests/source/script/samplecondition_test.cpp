/*
 * Checks the triggered modifiers that come with the sample game, first that their file loads
 * without error lines and then that one scoped condition follows who holds the land. The second
 * test starts a new game, asks the condition for two countries, and moves one province to see the
 * answer change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/game/headlessgame.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/staticmodifier.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

class SampleConditionTest : public CSampleGameTest
{
protected:
    void Hold(int id, const CCountryTag& tag)
    {
        CProvince& province = *m_game.GetState().GetProvince(id);
        // Owner and controller change together, so the old holder keeps neither claim on the
        // province.
        province.SetOwner(tag, CKovDate(), false, false);
        province.SetController(tag, CKovDate(), false, false);
    }

    CHeadlessGame m_game;
};

TEST_F(SampleConditionTest, TheSampleConditionsLoadWithoutErrors)
{
    // Has to exist before the load, so that the lines logged by it are caught.
    CLogRecorder log;
    LoadTriggeredModifiers(GetTriggeredModifierDataBase(), OpenDataFile("common/triggered_modifiers.txt"));
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR), std::vector<std::string>());
    // An empty file would log no errors either, so the load must also have produced something.
    EXPECT_GT(GetTriggeredModifierDataBase().GetSize(), 0);
}

// The sample's scoped condition: "or", "and", "not", a country block with
// the owned provinces, a province number and a region.
TEST_F(SampleConditionTest, TheSampleConditionHoldsForTheCountriesItNames)
{
    m_game.StartNewGame();
    CTriggeredModifier* modifier = GetTriggeredModifierDataBase().GetModifier("continental_hegemony");
    ASSERT_NE(modifier, nullptr);
    const CCountryTag germany = LookupCountryTag("GER");
    // In 1936 Germany holds Berlin (89) and France the provinces of the region france.
    EXPECT_TRUE(modifier->IsActive(germany));
    EXPECT_FALSE(modifier->IsActive(LookupCountryTag("ITA")));

    // With Berlin gone to France, Germany no longer meets the condition, though nothing else has
    // changed. The modifier is asked again directly, without a game step in between.
    Hold(89, LookupCountryTag("FRA"));
    EXPECT_FALSE(modifier->IsActive(germany));
}

} // namespace
