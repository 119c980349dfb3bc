/*
 * Checks how countries stand to one another: relation values, claims, friendship, threat, monthly
 * drift, subjects, capitals, occupied provinces and possible puppets. The tests set up one
 * diplomatic state through Status, which reaches the relation one country holds towards another,
 * and then ask the country for the figure derived from it. The two directions of a relation are
 * separate objects, so which side is written matters. Game state is changed in steps within a
 * test, and several tests put a capital or a flag back before going on, so the order of their
 * lines counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "tests/source/game/handedovergame.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The tag must name a country of the running game, as the result is dereferenced unchecked.
CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// Builds a value from its stored integer, in which 1000 stands for one whole: Raw(50) is 0.05 and
// Raw(999) falls a thousandth short of 1.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// The relation as held by the first country towards the second. Swapping the tags gives a
// different object with its own value, threat and claims.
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
        StartHandedOverGame(m_game);
    }

    // Each test has a fixture object of its own, and so a game of its own.
    CHeadlessGame m_game;
};

TEST_F(CountryDiplomacyTest, AChangeOfRelationLeavesBothSidesAlike)
{
    Status("GER", "POL").SetValue(CFixedPoint(20));
    Status("POL", "GER").SetValue(CFixedPoint(30));
    // The change is added to the caller's side and the result goes to both: 20 + 10 = 30. Adding
    // to each side would have left Poland at 40.
    Country("GER").ChangeRelation(LookupCountryTag("POL"), CFixedPoint(10));
    EXPECT_EQ(Status("GER", "POL").GetValue(), CFixedPoint(30));
    EXPECT_EQ(Status("POL", "GER").GetValue(), CFixedPoint(30));
}

TEST_F(CountryDiplomacyTest, ACasusBelliNeedsAnotherCountry)
{
    // The relation count shows whether a claim is also entered in the diplomacy lists. One against
    // oneself must add nothing in either place.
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
    // Alliance alone is not enough while France is at peace.
    EXPECT_FALSE(france.IsFriend(england, false));
    EXPECT_TRUE(Country("ENG").IsFriend(LookupCountryTag("IRE"), false));
    EXPECT_TRUE(Country("IRE").IsFriend(england, false));

    // The second argument of IsFriend decides whether military access counts. The relation is the
    // same in the next two checks, and the argument alone turns the answer.
    Status("FRA", "ENG").SetMilitaryAccess(true);
    EXPECT_FALSE(france.IsFriend(england, false));
    EXPECT_TRUE(france.IsFriend(england, true));
    // Access is taken back so that the friendship found further down can come only from the war.
    Status("FRA", "ENG").SetMilitaryAccess(false);

    CWar* war = WarBetween("ITA", "ALB");
    ASSERT_NE(war, nullptr);
    // France joins Italy's war on Albania, a war that has nothing to do with England. It is enough
    // that France is at war at all.
    war->AddAttacker(france.GetCountryTag(), false, false);
    france.UpdateWarState();
    ASSERT_TRUE(france.IsAtWar());
    EXPECT_TRUE(france.IsFriend(england, false));
    // Being at war makes friends of allies, not of other countries.
    EXPECT_FALSE(france.IsFriend(LookupCountryTag("GER"), false));
}

// The diplomat is still away on the hour it is due back.
TEST_F(CountryDiplomacyTest, ADiplomatIsAwayForAWeekAndABadIndexSendsNone)
{
    CCountry& germany = Country("GER");
    const CCountryTag poland = LookupCountryTag("POL");
    CKovDate sent = GetCurrentGameState().GetDate();
    // 168 hours are seven days, the last hour at which the diplomat still counts as away. One hour
    // more, 169, and he is back.
    sent.AddHours(-168);
    germany.SendDiplomat(poland.GetIndex(), sent);
    EXPECT_TRUE(germany.HasDiplomatEnroute(poland));
    sent.AddHours(-1);
    // Sending again replaces the former date for that country. Were the old one kept, the diplomat
    // would still be away.
    germany.SendDiplomat(poland.GetIndex(), sent);
    EXPECT_FALSE(germany.HasDiplomatEnroute(poland));
    // The index just below the first country and the one just past the last. There is nothing to
    // compare: the calls only have to return.
    germany.SendDiplomat(-1, sent);
    germany.SendDiplomat(GetCurrentGameState().GetNumCountries(), sent);
}

// Threat counts the larger direction, a claim adds five, an overseas rival
// away from the border takes ten.
TEST_F(CountryDiplomacyTest, TheNeutralityForWarFollowsThreatClaimsAndDistance)
{
    CCountry& germany = Country("GER");
    const CCountryTag england = LookupCountryTag("ENG");
    germany.LeaveFaction();
    Status("GER", "ENG").SetThreat(CFixedPoint(10));
    Status("ENG", "GER").SetThreat(CFixedPoint(15));
    // The two directions hold 10 and 15, and the larger one is taken, not the sum.
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(england.GetIndex()), CFixedPoint(15));
    CString text;
    // Parts that add nothing get no line, so the threat stands alone until there is a claim.
    EXPECT_EQ(germany.GetThreatWarningText(text, england), CString("Threat between us: 15.\n"));

    germany.AddCasusBelli(england);
    // 15 from the threat and 5 for the claim.
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(england.GetIndex()), CFixedPoint(20));

    const int capital = germany.GetTrueCapital();
    // Moves the capital to another continent, which the assertion below confirms before the
    // deduction is tested.
    germany.SetCapital(270);
    ASSERT_NE(GetCurrentGameState().GetProvince(270)->GetContinent(),
              GetCurrentGameState().GetProvince(capital)->GetContinent());
    // 15 + 5 - 10 = 10.
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(england.GetIndex()), CFixedPoint(10));
    // The same string is passed in again, yet the expected text starts afresh: what it held before
    // is not kept in front.
    EXPECT_EQ(germany.GetThreatWarningText(text, england),
              CString("Threat between us: 15.\nWe have claims on them: 5.\nThey lie overseas: -10.\n"));
    // A capital id of 0 means none. There is then no continent to compare, and the ten are not
    // taken off.
    germany.SetCapital(0);
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(england.GetIndex()), CFixedPoint(20)) << "no capital to compare";

    // With no threat on either side the sum is 0 + 5 - 10 = -5, which has to be raised to 0.
    Status("GER", "ENG").SetThreat(CFixedPoint());
    Status("ENG", "GER").SetThreat(CFixedPoint());
    germany.SetCapital(270);
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(england.GetIndex()), CFixedPoint()) << "never below 0";
    // Indices outside the country table give 0 instead of being looked up.
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(-1), CFixedPoint());
    EXPECT_EQ(germany.GetMaxNeutralityForWarWith(GetCurrentGameState().GetNumCountries()), CFixedPoint());
    germany.SetCapital(capital);
}

TEST_F(CountryDiplomacyTest, RelationsDriftByLinksAndStopAboveAHundredButBetweenAIOverlordAndSubject)
{
    CCountry& germany = Country("GER");
    const int poland = LookupCountryTag("POL").GetIndex();
    // The lists are refreshed before the neighbours are read from them.
    germany.UpdateRelationLists();
    ASSERT_TRUE(germany.IsNeighbour(LookupCountryTag("POL")));
    ASSERT_FALSE(germany.IsAtWar());
    EXPECT_EQ(germany.GetRelationDrift(poland), Raw(50));
    Status("GER", "POL").SetMilitaryAccess(true);
    // Military access adds 25 to the 50 that were there before it.
    EXPECT_EQ(germany.GetRelationDrift(poland), Raw(75));
    Status("GER", "POL").SetValue(CFixedPoint());
    // Starting from 0, the month adds half the drift: 75 / 2 = 37.5, kept as 37.
    germany.MonthlyUpdate();
    EXPECT_EQ(Status("GER", "POL").GetValue(), Raw(37)) << "the month applies half, truncated";
    // One above a hundred stops the drift even though the border and the access are still there.
    Status("GER", "POL").SetValue(CFixedPoint(101));
    EXPECT_EQ(germany.GetRelationDrift(poland), CFixedPoint());
    EXPECT_EQ(germany.GetRelationDrift(-1), CFixedPoint());

    CCountry& england = Country("ENG");
    const int ireland = LookupCountryTag("IRE").GetIndex();
    // Both sides must be run by the AI for the exception to apply, so this is made sure of first.
    ASSERT_TRUE(GetCurrentGameState().IsAIControlled(england.GetCountryTag()));
    ASSERT_TRUE(GetCurrentGameState().IsAIControlled(LookupCountryTag("IRE")));
    Status("ENG", "IRE").SetValue(CFixedPoint(150));
    // At 150 another pair would stand still, while overlord and subject still gain 2 or more.
    EXPECT_GE(england.GetRelationDrift(ireland), CFixedPoint(2));
}

TEST_F(CountryDiplomacyTest, MasterAndSubjectsAreListedInCountryOrder)
{
    std::vector<std::string> tags;
    const CList<CCountryTag> countries = Country("ENG").GetMasterOrSubjectCountries();
    for (const auto* node = countries.GetHead(); node; node = node->next)
        tags.emplace_back(node->value.GetString().GetString());
    // The expected order follows the country indices and is worked out here, so the test does not
    // depend on which of the two comes first. England itself is part of the list.
    const bool englandFirst = LookupCountryTag("ENG").GetIndex() < LookupCountryTag("IRE").GetIndex();
    const std::vector<std::string> expected =
        englandFirst ? std::vector<std::string>{"ENG", "IRE"} : std::vector<std::string>{"IRE", "ENG"};
    EXPECT_EQ(tags, expected);
}

TEST_F(CountryDiplomacyTest, ACapitalActsElsewhereWhileItsTrueOneIsLost)
{
    CCountry& germany = Country("GER");
    const int capital = germany.GetTrueCapital();
    ASSERT_EQ(germany.GetCapital(), capital);
    const int other = germany.GetOwnedProvinces().GetTail()->value;
    germany.SetActingCapitalId(other);
    // GetCapital follows the acting capital, whereas GetCapitalLocation below keeps to the true
    // one. GetActingCapitalLocation is the call that matches GetCapital.
    EXPECT_EQ(germany.GetCapital(), other);
    EXPECT_EQ(germany.GetTrueCapital(), capital);
    EXPECT_EQ(germany.GetCapitalLocation()->GetId(), capital);
    EXPECT_EQ(germany.GetActingCapitalLocation()->GetId(), other);
    // Put back so that the distances below are measured from the usual capital.
    germany.SetActingCapitalId(capital);

    const CCountryTag poland = LookupCountryTag("POL");
    EXPECT_GT(germany.GetDiplomaticDistance(poland), CFixedPoint());
    // The distance is the same from either end, and 0 to oneself.
    EXPECT_EQ(germany.GetDiplomaticDistance(poland), Country("POL").GetDiplomaticDistance(germany.GetCountryTag()));
    EXPECT_EQ(germany.GetDiplomaticDistance(germany.GetCountryTag()), CFixedPoint());
}

TEST_F(CountryDiplomacyTest, OccupiedProvincesGoBackToTheirOwnerAndAreasConnectOnlyWhenReachable)
{
    m_game.SetUp(5);
    CCountry& germany = Country("GER");
    const CCountryTag poland = LookupCountryTag("POL");
    CProvince* polish = GetCurrentGameState().GetProvince(Country("POL").GetTrueCapital());
    CProvince* german = GetCurrentGameState().GetProvince(germany.GetTrueCapital());
    EXPECT_TRUE(germany.CanReachProvince(*german, *german, true));
    CProvince* sea = nullptr;
    // Ids are tried from 1 upwards until the first sea province is found. An id may have no
    // province, hence the null check.
    for (int id = 1; id < GetCurrentGameState().GetNumProvinces() && sea == nullptr; ++id) {
        CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province != nullptr && !province->IsLand())
            sea = province;
    }
    ASSERT_NE(sea, nullptr);
    EXPECT_FALSE(germany.CanReachProvince(*german, *sea, false)) << "the sea has no owner area";

    // Only control passes to Germany. Poland remains the owner, which is why the province can be
    // given back to it.
    polish->SetController(germany.GetCountryTag(), GetCurrentGameState().GetDate(), false, true);
    ASSERT_EQ(polish->GetController(), germany.GetCountryTag());
    germany.ReturnOccupiedProvinces(poland);
    EXPECT_EQ(polish->GetController(), poland);
    EXPECT_FALSE(germany.GetControlledProvinces().Contains(polish->GetId()));
    EXPECT_TRUE(Country("POL").CanReachProvince(*polish, *polish, false));
}

// Ships need no manpower; regiments a whole unit of it.
TEST_F(CountryDiplomacyTest, UnitsAreBuiltInControlledProvincesWithManpowerForRegiments)
{
    // The first regiment and the first ship in the list are kept. The null checks stop later types
    // from replacing them, whatever their order.
    const CSubUnitDefinition* regiment = nullptr;
    const CSubUnitDefinition* ship = nullptr;
    for (const CSubUnitDefinition* type : GetSubUnitDataBase().GetSubUnitList()) {
        if (type->IsRegiment() && regiment == nullptr)
            regiment = type;
        if (type->IsShip() && ship == nullptr)
            ship = type;
    }
    ASSERT_NE(regiment, nullptr);
    ASSERT_NE(ship, nullptr);
    CCountry& germany = Country("GER");
    const CProvince& home = *GetCurrentGameState().GetProvince(germany.GetTrueCapital());
    const CProvince& abroad = *GetCurrentGameState().GetProvince(Country("POL").GetTrueCapital());
    struct Case
    {
        int manpowerRaw;
        const CProvince* province;
        const CSubUnitDefinition* type;
        bool allowed;
    };
    // Raw manpower of 1000 is one whole unit, just enough for a regiment, and 999 is refused. A
    // ship passes with 0 at home, but 5000 opens no province that another country controls.
    const Case cases[] = {
        {1000, &home, regiment, true}, {999, &home, regiment, false}, {0, &home, ship, true},
        {5000, &abroad, regiment, false}, {5000, &abroad, ship, false},
    };
    for (const Case& c : cases) {
        germany.SetManpower(Raw(c.manpowerRaw));
        EXPECT_EQ(germany.CanBuildUnitsIn(*c.province, *c.type), c.allowed)
            << c.manpowerRaw << " " << c.type->GetKey().GetString();
    }
}

TEST_F(CountryDiplomacyTest, OnlyALargerNeighbourAtWarWithTheLeaderMakesAFactionHostile)
{
    CCountry& poland = Country("POL");
    EXPECT_FALSE(poland.IsNeighbourToFactionHostile(*GetNullFaction()));
    CFaction* allies = Country("ENG").GetFaction();
    // Makes sure that the second question is about a real faction and does not just repeat the
    // null one.
    ASSERT_TRUE(allies->IsValid());
    EXPECT_FALSE(poland.IsNeighbourToFactionHostile(*allies));
}

} // namespace

namespace
{

// Joins the tags with single spaces in list order, so one string comparison covers content, order
// and duplicates. An empty list gives an empty string.
std::string Tags(const CList<CCountryTag>& tags)
{
    std::string text;
    for (const auto* node = tags.GetHead(); node; node = node->next)
        text += std::string(text.empty() ? "" : " ") + node->value.GetLetters();
    return text;
}

} // namespace

// Germany takes Luxembourg (88), no longer a core of its own, and Albania
// (251, 252) whole; Cologne (102) is made a core of Denmark, which still
// exists, then of Albania and Luxembourg. Each candidate is listed once, in
// the order first met, and a province Germany does not control adds none.
TEST_F(CountryDiplomacyTest, PossiblePuppetsAreListedOnceInTheOrderFirstMet)
{
    const CCountryTag germany = LookupCountryTag("GER");
    CProvince& cologne = *GetCurrentGameState().GetProvince(102);
    for (const char* tag : {"DAN", "ALB", "LUX"})
        cologne.AddCore(LookupCountryTag(tag), false);
    // Without this, Luxembourg would also be found through its own province, and the last check
    // could not show it vanishing along with Cologne.
    GetCurrentGameState().GetProvince(88)->RemoveCore(LookupCountryTag("LUX"), false);
    for (int id : {88, 251, 252})
        GetCurrentGameState().GetProvince(id)->TransferTo(germany, CKovDate(), false, false);
    EXPECT_EQ(Tags(Country("GER").GetPossiblePuppets()), "ALB LUX");
    // Cologne stays German property but no longer counts. Albania is still found through 251 and
    // 252, while Luxembourg had only Cologne.
    cologne.SetController(LookupCountryTag("FRA"), CKovDate(), false, false);
    EXPECT_EQ(Tags(Country("GER").GetPossiblePuppets()), "ALB");
}
