#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

class CountryRelationsSampleTest : public CSampleGameTest
{
protected:
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

// A threat raised between two daily rebuilds of the relation lists leaves
// the most threatening country as the last rebuild found it; a game loaded
// from a save of that hour must go on with the same one, not the one
// today's threats give.
TEST_F(CountryRelationsSampleTest, ALoadedGameKeepsTheHighestThreatOfTheLastRebuild)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 9)));
    CCountry& england = *LookupCountryTag("ENG").GetCountry();
    const CCountryTag before = england.GetHighestThreat();
    const CCountryTag riser = LookupCountryTag(before == LookupCountryTag("SWE") ? "TUR" : "SWE");
    england.GetRelation(riser)->SetThreat(CFixedPoint(500));
    ASSERT_EQ(england.GetHighestThreat(), before);
    WriteSaveGame(m_game.GetState(), "save games/threat.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/threat.brel"));
    m_game.Launch();
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(LookupCountryTag("ENG").GetCountry()->GetHighestThreat(), before);
    EXPECT_GE(LookupCountryTag("ENG").GetCountry()->GetRelation(riser)->GetThreat(), CFixedPoint(500));

    // The saved one holds only until the next rebuild, which takes the raised
    // threat in.
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 4, 1)));
    CCountry& loaded = *LookupCountryTag("ENG").GetCountry();
    const CCountryTag rebuilt = loaded.GetHighestThreat();
    loaded.UpdateRelationLists();
    EXPECT_EQ(loaded.GetHighestThreat(), rebuilt);
    EXPECT_EQ(rebuilt, riser);
}

// Slovakia holds no land in 1936: the records between it and the others
// still go into the save, so that the country, once released, meets the
// relations of the game that was saved, not those of a reset record.
TEST_F(CountryRelationsSampleTest, ALoadedGameKeepsTheRelationsTowardsACountryWithoutLand)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    const CCountryTag slovakia = LookupCountryTag("SLO");
    ASSERT_FALSE(slovakia.GetCountry()->Exists());
    LookupCountryTag("HUN").GetCountry()->ChangeRelation(slovakia, CFixedPoint(-40));
    const CFixedPoint england = LookupCountryTag("ENG").GetCountry()->GetRelation(slovakia)->GetValue();
    const CFixedPoint hungary = LookupCountryTag("HUN").GetCountry()->GetRelation(slovakia)->GetValue();
    ASSERT_NE(england, CFixedPoint());
    WriteSaveGame(m_game.GetState(), "save games/landless.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/landless.brel"));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(LookupCountryTag("ENG").GetCountry()->GetRelation(slovakia)->GetValue(), england);
    EXPECT_EQ(LookupCountryTag("HUN").GetCountry()->GetRelation(slovakia)->GetValue(), hungary);
    EXPECT_EQ(slovakia.GetCountry()->GetRelation(LookupCountryTag("HUN"))->GetValue(), hungary);
}

} // namespace
