#include <gtest/gtest.h>

#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/activemission.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "tests/source/game/samplegame.h"

namespace
{

class AIStrategyGameTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

// From the first day every country with land has its strategy; within
// months someone stands against a threat.
TEST_F(AIStrategyGameTest, EveryCountryWithLandEvaluatesFromTheFirstDay)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 1)));
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CCountry& country = *countries.GetCountry(index);
        if (country.GetNumberOfOwnedProvinces() == 0 || country.GetCountryTag().IsRebelTag())
            continue;
        EXPECT_TRUE(country.GetStrategy().IsInitialized()) << country.GetCountryTag().GetLetters();
    }
    const CAIStrategy& hungary = LookupCountryTag("HUN").GetCountry()->GetStrategy();
    EXPECT_GT(hungary.GetAntagonism(LookupCountryTag("CZE")), 0);

    bool threatened = false;
    for (int day = 0; day < 120 && !threatened; ++day) {
        CKovDate next = m_game.GetState().GetDate();
        next.AddHours(24);
        ASSERT_TRUE(m_game.RunUntil(next));
        for (int index = 1; index < countries.GetCount(); ++index)
            threatened = threatened || countries.GetCountry(index)->GetActiveMission().GetKey() == "stand_against_the_threat";
    }
    EXPECT_TRUE(threatened);
}

} // namespace
