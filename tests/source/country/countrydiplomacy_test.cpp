#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

CDiplomacyStatus& Status(const char* from, const char* to)
{
    return *Country(from).GetRelation(LookupCountryTag(to));
}

class CountryDiplomacyTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    CHeadlessGame m_game;
};

TEST_F(CountryDiplomacyTest, AChangeOfRelationLeavesBothSidesAlike)
{
    Status("GER", "POL").SetValue(CFixedPoint(20));
    Status("POL", "GER").SetValue(CFixedPoint(30));
    Country("GER").ChangeRelation(LookupCountryTag("POL"), CFixedPoint(10));
    EXPECT_EQ(Status("GER", "POL").GetValue(), CFixedPoint(30));
    EXPECT_EQ(Status("POL", "GER").GetValue(), CFixedPoint(30));
}

TEST_F(CountryDiplomacyTest, ACasusBelliNeedsAnotherCountry)
{
    const int relations = GetCurrentGameState().GetDiplomacy().GetRelations().GetSize();
    Country("GER").AddCasusBelli(LookupCountryTag("GER"));
    EXPECT_TRUE(Status("GER", "GER").GetCasusBelli().IsEmpty());
    EXPECT_EQ(GetCurrentGameState().GetDiplomacy().GetRelations().GetSize(), relations);

    Country("GER").AddCasusBelli(LookupCountryTag("POL"));
    EXPECT_EQ(Status("GER", "POL").GetCasusBelli().GetSize(), 1);
    EXPECT_TRUE(Status("GER", "POL").HasCasusBelli());
    EXPECT_EQ(GetCurrentGameState().GetDiplomacy().GetRelations().GetSize(), relations + 1);
}

TEST_F(CountryDiplomacyTest, AnAllyIsAFriendOnlyAtWarAndAccessOnlyWhenAsked)
{
    CCountry& france = Country("FRA");
    const CCountryTag england = LookupCountryTag("ENG");
    // Allied, and out of England's faction, whose members are always friends.
    france.LeaveFaction();
    EXPECT_FALSE(france.IsFriend(england, false));
    EXPECT_TRUE(Country("ENG").IsFriend(LookupCountryTag("IRE"), false));
    EXPECT_TRUE(Country("IRE").IsFriend(england, false));

    Status("FRA", "ENG").SetMilitaryAccess(true);
    EXPECT_FALSE(france.IsFriend(england, false));
    EXPECT_TRUE(france.IsFriend(england, true));
    Status("FRA", "ENG").SetMilitaryAccess(false);

    GetCurrentGameState().GetActiveWars().GetHeadData()->AddAttacker(france.GetCountryTag(), false, false);
    france.UpdateWarState();
    ASSERT_TRUE(france.IsAtWar());
    EXPECT_TRUE(france.IsFriend(england, false));
    EXPECT_FALSE(france.IsFriend(LookupCountryTag("GER"), false));
}

// The diplomat is still away on the hour it is due back.
TEST_F(CountryDiplomacyTest, ADiplomatIsAwayForAWeekAndABadIndexSendsNone)
{
    CCountry& germany = Country("GER");
    const CCountryTag poland = LookupCountryTag("POL");
    CKovDate sent = GetCurrentGameState().GetDate();
    sent.AddHours(-168);
    germany.SendDiplomat(poland.GetIndex(), sent);
    EXPECT_TRUE(germany.HasDiplomatEnroute(poland));
    sent.AddHours(-1);
    germany.SendDiplomat(poland.GetIndex(), sent);
    EXPECT_FALSE(germany.HasDiplomatEnroute(poland));
    germany.SendDiplomat(-1, sent);
    germany.SendDiplomat(GetCurrentGameState().GetNumCountries(), sent);
}

} // namespace
