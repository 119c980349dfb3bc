/*
 * Asks countries in a running sample game which diplomatic actions they may take towards another
 * country, and checks the kinds and directions offered. Offer does the work: it collects the list
 * for an actor and a recipient, reduces it to tokens and values and frees the actions. The
 * expectations rest on the factions, wars and pacts that exist once StartHandedOverGame has run.
 * One test changes a war in that game and asks again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/source/game/handedovergame.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The result is dereferenced unchecked, so the tag must name a country of the sample game.
CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// The offered kinds and their directions; a kind offered twice keeps its
// first direction and counts.
struct COffer
{
    std::map<int, bool> values;
    std::map<int, int> counts;

    bool Has(int token) const { return counts.count(token) != 0; }
    // Throws for a kind that was not offered, so a check of the direction also proves the offer.
    // Use Has where a kind may be missing.
    bool Value(int token) const { return values.at(token); }
};

COffer Offer(const char* actor, const char* recipient)
{
    COffer offer;
    CList<CDiplomaticAction*> actions = Country(actor).GetAvailableDiplomaticActions(LookupCountryTag(recipient));
    for (const auto* node = actions.GetHead(); node; node = node->next) {
        const CDiplomaticAction& action = *node->value;
        EXPECT_EQ(action.GetActor(), LookupCountryTag(actor));
        EXPECT_EQ(action.GetRecipient(), LookupCountryTag(recipient));
        // emplace leaves an existing entry alone, which is how the first direction wins, while the
        // count below goes up for every offer.
        offer.values.emplace(action.GetTypeToken(), action.GetValue());
        ++offer.counts[action.GetTypeToken()];
    }
    // The list hands its actions over to the caller. They are freed here, after their tokens and
    // values have been copied.
    actions.DeleteAll();
    return offer;
}

class CountryActionsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        StartHandedOverGame(m_game);
    }

    CHeadlessGame m_game;
};

TEST_F(CountryActionsTest, TheFactoryMakesTheNamedKindFromThisCountry)
{
    std::unique_ptr<CDiplomaticAction> limited =
        Country("GER").CreateOwnDiplomaticAction(kKeywordLimitedWar, LookupCountryTag("POL"), false);
    ASSERT_TRUE(limited);
    // A limited war is no type of its own: the action carries the declarewar token. The annex
    // keyword further down gives no action at all, so callers of the factory have to expect null.
    EXPECT_EQ(limited->GetTypeToken(), kKeywordDeclarewar);
    EXPECT_FALSE(limited->GetValue());
    EXPECT_EQ(limited->GetActor(), LookupCountryTag("GER"));
    EXPECT_EQ(limited->GetRecipient(), LookupCountryTag("POL"));
    EXPECT_FALSE(Country("GER").CreateOwnDiplomaticAction(kKeywordAnnex, LookupCountryTag("POL"), true));
}

// Allies in one faction are offered no war and no new alliance; members of
// two factions war but no alliance.
TEST_F(CountryActionsTest, FactionsDecideWarAndAlliance)
{
    const COffer allies = Offer("ENG", "FRA");
    EXPECT_FALSE(allies.Has(kKeywordDeclarewar));
    EXPECT_FALSE(allies.Value(kKeywordAllianceaction)) << "only leaving the alliance";
    EXPECT_TRUE(allies.Value(kKeywordSendExpedition));
    const COffer rivals = Offer("GER", "FRA");
    EXPECT_TRUE(rivals.Value(kKeywordDeclarewar));
    EXPECT_FALSE(rivals.Has(kKeywordAllianceaction));
    EXPECT_TRUE(rivals.Value(kKeywordLicenceTechnology));
    const COffer free = Offer("SWI", "SWE");
    EXPECT_TRUE(free.Value(kKeywordAllianceaction));
    EXPECT_TRUE(free.Value(kKeywordInfluenceLeaders));
    const COffer leader = Offer("ENG", "SWE");
    // The value tells who is asking: false when ENG invites SWE into its faction, true when SWE
    // asks to join GER's.
    EXPECT_FALSE(leader.Value(kKeywordFactionAction)) << "an invitation";
    EXPECT_TRUE(Offer("SWE", "GER").Value(kKeywordFactionAction)) << "a request to join";
    EXPECT_FALSE(Offer("GER", "POL").Value(kKeywordNap)) << "the pact can be ended";
}

// At war the leaders may make peace; nothing of peace time is offered.
TEST_F(CountryActionsTest, AtWarOnlyTheLeadersMayMakePeace)
{
    // ITA and ALB are already at war when the game is handed over, so no war has to be declared
    // first.
    const COffer war = Offer("ITA", "ALB");
    EXPECT_TRUE(war.Value(kKeywordPeaceAction));
    for (int token : {kKeywordDeclarewar, kKeywordLicenceTechnology, kKeywordDebtactionAction, kKeywordInfluence,
                      kKeywordTradeAction})
        EXPECT_FALSE(war.Has(token)) << token;
}

// Only a limited war brings a call to arms for a faction member.
TEST_F(CountryActionsTest, OnlyALimitedWarBringsACallToArms)
{
    EXPECT_FALSE(Offer("ITA", "GER").Has(kKeywordCallaction));
    CWar* war = WarBetween("ITA", "ALB");
    ASSERT_NE(war, nullptr);
    // Offers are worked out anew on each call, so changing the flag on the running war is enough
    // for the second one to include the call.
    war->SetLimited(true);
    const COffer limited = Offer("ITA", "GER");
    ASSERT_TRUE(limited.Has(kKeywordCallaction));
    EXPECT_FALSE(limited.Value(kKeywordCallaction));
}

} // namespace
