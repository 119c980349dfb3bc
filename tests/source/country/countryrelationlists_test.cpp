/*
 * Checks the lists a country keeps about others, such as neighbours, allies, guarantors and the
 * greatest threat, against the map and the diplomacy of the sample game. Those lists are rebuilt
 * by UpdateRelationLists and not when a relation changes, so a test first runs the game into its
 * second day, then makes its change and calls the rebuild before looking again. The last test also
 * lets a country choose a new capital after losing the old one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

namespace
{

CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// Turns the tags into strings in list order and keeps duplicates, so that a country listed twice
// shows up in a comparison.
std::vector<std::string> Tags(const CList<CCountryTag>& list)
{
    std::vector<std::string> tags;
    for (const auto* node = list.GetHead(); node; node = node->next)
        tags.emplace_back(node->value.GetString().GetString());
    return tags;
}

// The owners of the provinces bordering the country's, worked out from the
// map alone.
std::set<std::string> BorderingOwners(const CCountry& country)
{
    std::set<std::string> owners;
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = country.GetOwnedProvinces().GetHead(); node; node = node->next) {
        // Provinces without an owner and the country's own are passed over. An owner met along
        // many provinces goes into the set once.
        for (const CAdjacency& adjacency : state.GetProvince(node->value)->GetTemplate()->GetAdjacencies()) {
            const CCountryTag& owner = state.GetProvince(adjacency.province)->GetOwner();
            if (!owner.IsNull() && !(owner == country.GetCountryTag()))
                owners.insert(owner.GetString().GetString());
        }
    }
    return owners;
}

class CountryRelationListsTest : public CSampleGameTest
{
protected:
    // Stops at one o'clock on the second day, after the first change of day. It has to be called
    // before the lists or the countries are used, as the new game is started here and not in
    // SetUp.
    void StartAndRunADay()
    {
        m_game.StartNewGame();
        m_game.SetUp(5);
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 1)));
    }

    // Declared before the game, so it is built first and destroyed last and also records what the
    // game logs while it is built or torn down.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(CountryRelationListsTest, TheFirstDayListsBorderingOwnersAndTheStartDiplomacy)
{
    StartAndRunADay();
    // Looks for this one message alone; other errors do not fail the test here.
    for (const std::string& line : m_log.GetLines(LOG_ERROR))
        EXPECT_THAT(line, Not(HasSubstr("has NO capital defined.")));
    const CCurrentGameState& state = GetCurrentGameState();
    int countriesWithLand = 0;
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        CCountry& country = *state.GetCountryByIndex(index);
        if (!country.Exists())
            continue;
        ++countriesWithLand;
        const std::vector<std::string> neighbours = Tags(country.GetNeighbours());
        // Comparing sets ignores order but would also hide a neighbour listed twice, which the
        // comparison of sizes below catches.
        EXPECT_EQ(std::set<std::string>(neighbours.begin(), neighbours.end()), BorderingOwners(country))
            << country.GetCountryTag().GetString().GetString();
        EXPECT_EQ(neighbours.size(), BorderingOwners(country).size()) << "listed once";
        EXPECT_EQ(state.GetProvince(country.GetTrueCapital())->GetOwner(), country.GetCountryTag());
    }
    // Keeps the loop from passing merely because hardly any country had land.
    EXPECT_GT(countriesWithLand, 10);
    EXPECT_TRUE(Country("GER").IsNeighbour(LookupCountryTag("FRA")));
    EXPECT_THAT(Tags(Country("FRA").GetAllies()), UnorderedElementsAre("ENG", "POL", "CZE", "SOV"));
    EXPECT_EQ(Country("FRA").GetNumOfAllies(), 4);
    EXPECT_THAT(Tags(Country("POL").GetGuarantors()), ElementsAre("FRA"));
    EXPECT_THAT(Tags(Country("ENG").GetVassals()), ElementsAre("IRE"));
    EXPECT_THAT(Tags(Country("ENG").GetFriendlyCountries()), UnorderedElementsAre("FRA", "IRE", "POR"));
}

// The shares of the foreign border add up to the whole.
TEST_F(CountryRelationListsTest, BorderSharesSumToOneAndAnIslandHasNone)
{
    StartAndRunADay();
    const CCountry& germany = Country("GER");
    CFixedPoint total;
    for (int index = 0; index < GetCurrentGameState().GetNumCountries(); ++index)
        total += germany.GetValueToCountry(index);
    // The shares are fixed-point fractions, so their sum may miss one slightly; 0.02 leaves room
    // for that.
    EXPECT_NEAR(total.Get(), 1.0, 0.02);
    EXPECT_GT(germany.GetValueToCountry(LookupCountryTag("FRA").GetIndex()), CFixedPoint());
    EXPECT_EQ(germany.GetValueToCountry(LookupCountryTag("ENG").GetIndex()), CFixedPoint());
}

TEST_F(CountryRelationListsTest, AnAllyInTheSameFactionIsListedOnceAndAMemberIsAnAlly)
{
    StartAndRunADay();
    // England and France are allied and in one faction at the start; Poland,
    // allied with France, joins it.
    CFaction* allies = Country("ENG").GetFaction();
    // Two countries could share the same invalid faction object, so it must be a real one before
    // the pointers are compared.
    ASSERT_TRUE(allies->IsValid());
    ASSERT_EQ(Country("FRA").GetFaction(), allies);
    Country("POL").JoinFaction(allies);
    // England is now France's ally both by treaty and by faction, and so is Poland, yet the count
    // must stay at 4. Czechoslovakia and the Soviet Union remain as allies by treaty alone.
    Country("FRA").UpdateRelationLists();
    EXPECT_THAT(Tags(Country("FRA").GetAllies()), UnorderedElementsAre("ENG", "POL", "CZE", "SOV"));
    EXPECT_EQ(Country("FRA").GetNumOfAllies(), 4);
    EXPECT_THAT(Tags(Country("FRA").GetFriendlyCountries()), UnorderedElementsAre("ENG", "POL", "CZE", "SOV"));
    Country("POL").LeaveFaction();
}

TEST_F(CountryRelationListsTest, EqualThreatsKeepTheLowerIndexAndAGreaterOneWins)
{
    StartAndRunADay();
    CCountry& france = Country("FRA");
    const CCountryTag germany = LookupCountryTag("GER");
    const CCountryTag italy = LookupCountryTag("ITA");
    // Sorts the two by index, so the test does not depend on the order in which the country list
    // names them.
    const CCountryTag& first = germany.GetIndex() < italy.GetIndex() ? germany : italy;
    const CCountryTag& second = germany.GetIndex() < italy.GetIndex() ? italy : germany;
    // A tie at 20 goes to the lower index; 21 against 20 then goes to the higher one. For this, 20
    // must be above whatever threat France sees in other countries.
    france.GetRelation(first)->SetThreat(CFixedPoint(20));
    france.GetRelation(second)->SetThreat(CFixedPoint(20));
    france.UpdateRelationLists();
    EXPECT_EQ(france.GetHighestThreat(), first);
    france.GetRelation(second)->SetThreat(CFixedPoint(21));
    france.UpdateRelationLists();
    EXPECT_EQ(france.GetHighestThreat(), second);
}

// The claim flag follows who holds the country's cores.
TEST_F(CountryRelationListsTest, AForeignOwnedCoreIsAClaimAndTheCapitalMovesToTheBestCore)
{
    StartAndRunADay();
    CCountry& germany = Country("GER");
    const int oldCapital = germany.GetTrueCapital();
    // The province stays a German core under its new owner, which is what gives Germany a claim on
    // Poland but not on France.
    GetCurrentGameState().GetProvince(oldCapital)->TransferTo(LookupCountryTag("POL"), CKovDate(1936, 1, 2, 1),
                                                              false, true);
    germany.UpdateRelationLists();
    EXPECT_TRUE(germany.GetRelation(LookupCountryTag("POL"))->HasClaim());
    EXPECT_FALSE(germany.GetRelation(LookupCountryTag("FRA"))->HasClaim());

    // The capital is chosen in a separate call, after the old one has changed hands. The new one
    // must be an owned core.
    germany.CheckCapital();
    const CProvince& capital = *GetCurrentGameState().GetProvince(germany.GetTrueCapital());
    EXPECT_NE(germany.GetTrueCapital(), oldCapital);
    EXPECT_EQ(capital.GetOwner(), germany.GetCountryTag());
    EXPECT_TRUE(capital.IsCore(germany.GetCountryTag()));
    for (const auto* node = germany.GetOwnedProvinces().GetHead(); node; node = node->next) {
        const CProvince& other = *GetCurrentGameState().GetProvince(node->value);
        if (other.IsCore(germany.GetCountryTag())) {
            // Compares whole numbers, so a core with 4.9 manpower does not count as better than a
            // capital with 4.2.
            EXPECT_LE(other.GetManpower().GetTruncated(), capital.GetManpower().GetTruncated());
        }
    }
    EXPECT_TRUE(m_log.GetLines(LOG_ERROR).empty());
}

} // namespace
