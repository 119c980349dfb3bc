/*
 * Checks the actions that bring countries into a faction or pull them towards one: joining,
 * inviting, aligning and influencing. The tests run on the sample game after its handover and set
 * influence, positions and dates directly, then ask an action whether it is allowed and execute
 * it. Several call Execute without going through IsValid, which shows that Execute tests its
 * conditions again by itself. Messages depend on which country the player leads, so some tests
 * switch the player between steps. The log recorder shows whether errors were logged on the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/factionaction.h"
#include "source/diplomacy/influenceallianceleader.h"
#include "source/diplomacy/influencenation.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/modifiers/modifierdatabase.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/handedovergame.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample on its first day, where GER leads the axis with ITA and HUN
// and AUS stand outside the factions; countries may join below 20 from a
// faction's corner.
class FactionDrawActionsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        StartHandedOverGame(m_game);
    }

    static CCountryTag Tag(const char* tag) { return LookupCountryTag(tag); }
    static CCountry& Country(const char* tag) { return *Tag(tag).GetCountry(); }
    static CDiplomacyStatus& Status(const char* from, const char* to) { return *Country(from).GetRelation(Tag(to)); }
    static int RelationCount() { return GetCurrentGameState().GetDiplomacy().GetRelations().GetSize(); }
    // The country offers only a change, so the difference to the present value is passed: going
    // from 60 to 5 adds -55.
    static void SetInfluence(const char* tag, CFixedPoint value)
    {
        Country(tag).ChangeDiplomaticInfluence(value - Country(tag).GetDiplomaticInfluence());
    }
    // Sets the stored integer directly, for values between whole numbers.
    static CFixedPoint Raw(int raw)
    {
        CFixedPoint value;
        value.SetRaw(raw);
        return value;
    }

    // Declared before the game, so it is recording before the game is constructed and until after
    // it is destroyed.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(FactionDrawActionsTest, AJoinRequestMustComeStrictlyWithinTheJoinDistance)
{
    CFactionAction request(Tag("HUN"), Tag("GER"));
    const CIdeologyGroup& axis = *Country("GER").GetFaction()->GetIdeologyGroup();
    // Ample influence and a neutrality of zero leave the distance as the one condition that can
    // fail.
    SetInfluence("HUN", CFixedPoint(100));
    Country("HUN").ChangeNeutrality(CFixedPoint() - Country("HUN").GetNeutrality());
    const CFixedPoint x = CFixedPoint(axis.GetX()) + CFixedPoint(12);
    // Offsets of 12 and 16 give a distance of exactly 20, since 144 + 256 = 400. The limit itself
    // is refused.
    Country("HUN").GetAlignment().SetPosition({x, CFixedPoint(axis.GetY()) + CFixedPoint(16)});
    EXPECT_FALSE(request.IsSelectable());
    // Position 0 means that the text starts with this key; more may follow it.
    EXPECT_EQ(std::string(request.GetRequirementText().GetString()).find("FACTION_DISTANCE"), 0u)
        << request.GetRequirementText().GetString();
    // The raw value lies below 16, which brings the distance under 20. The same request now
    // passes, so it reads the position each time it is asked.
    Country("HUN").GetAlignment().SetPosition({x, CFixedPoint(axis.GetY()) + Raw(15999)});
    EXPECT_TRUE(request.IsSelectable());
    EXPECT_TRUE(request.IsValid());
}

// HUN, overlord of CZE and SWE, is allied with GER, and SWE with ITA.
TEST_F(FactionDrawActionsTest, AnAcceptedInvitationTakesTheJoinerAndItsSubjectsAndEndsOnlyItsAlliances)
{
    for (const char* subject : {"CZE", "SWE"}) {
        auto* vassal = new CVassal();
        // Init names the two countries and the date, AddRelation hands the object to the
        // diplomacy, and Register makes it count for the countries. The alliances below go through
        // the same steps.
        vassal->Init(Tag("HUN"), Tag(subject), GetCurrentGameState().GetDate());
        GetCurrentGameState().GetDiplomacy().AddRelation(vassal);
        vassal->Register();
    }
    for (auto [first, second] : {std::pair("HUN", "GER"), std::pair("SWE", "ITA")}) {
        auto* alliance = new CAlliance();
        alliance->Init(Tag(first), Tag(second), GetCurrentGameState().GetDate());
        GetCurrentGameState().GetDiplomacy().AddRelation(alliance);
        alliance->Register();
    }
    SetInfluence("GER", CFixedPoint(100));
    CFactionAction invitation(Tag("GER"), Tag("HUN"));
    // With the flag cleared the action is an invitation from the actor; left set, it is a request
    // to join.
    invitation.SetValue(false);
    invitation.SetType(CDiplomaticAction::ACCEPT);
    GetCurrentGameState().SetPlayerCountry(Tag("HUN"));
    // The handler is shared by the whole program, so the test compares the count before and after
    // and does not expect a fixed number.
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    invitation.Execute();
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown) << "the invited see nothing";

    const CFaction* axis = Country("GER").GetFaction();
    for (const char* member : {"HUN", "CZE", "SWE"})
        EXPECT_EQ(Country(member).GetFaction(), axis) << member;
    // GER and ITA were members before; HUN and its two subjects make five.
    EXPECT_EQ(axis->GetNumberOfMembers(), 5);
    EXPECT_FALSE(Status("HUN", "GER").HasAlliance());
    // The alliance of a subject stays even though both partners are now in the axis. Only the
    // invited country's own alliance with a member has ended.
    EXPECT_TRUE(Status("SWE", "ITA").HasAlliance());
    // The inviting country pays 25, once, although three countries joined.
    EXPECT_EQ(Country("GER").GetDiplomaticInfluence(), CFixedPoint(75));

    // Now the player leads the inviting country, which is the side that gets the message.
    GetCurrentGameState().SetPlayerCountry(Tag("GER"));
    Country("AUS").LeaveFaction();
    CFactionAction second(Tag("GER"), Tag("AUS"));
    second.SetValue(false);
    second.SetType(CDiplomaticAction::ACCEPT);
    second.Execute();
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "FACTIONINVITEACCEPT");
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// Only the asking country's player hears of a refusal, which costs nothing.
TEST_F(FactionDrawActionsTest, ADeclinedJoinRequestIsToldOnlyToTheAsker)
{
    SetInfluence("HUN", CFixedPoint(60));
    CFactionAction request(Tag("HUN"), Tag("GER"));
    request.SetType(CDiplomaticAction::DECLINE);
    GetCurrentGameState().SetPlayerCountry(Tag("GER"));
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    // Executed with the asked country as the player's: no message appears. The same object is
    // executed again below for the asker, which works because a refusal changes neither influence
    // nor membership.
    request.Execute();
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown);
    GetCurrentGameState().SetPlayerCountry(Tag("HUN"));
    request.Execute();
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "FACTIONJOINDECLINCE");
    EXPECT_EQ(Country("HUN").GetDiplomaticInfluence(), CFixedPoint(60));
    // Outside the factions GetFaction still returns an object, one whose IsValid is false, so this
    // line needs no check for null.
    EXPECT_FALSE(Country("HUN").GetFaction()->IsValid());
}

TEST_F(FactionDrawActionsTest, AnAlignmentCostsItsInfluenceOnceAndItsStopWaitsForTheDiplomat)
{
    // Exactly the cost, so the action is allowed and leaves zero.
    SetInfluence("HUN", CFixedPoint(5));
    CInfluenceAllianceLeader align(Tag("HUN"), Tag("GER"));
    ASSERT_TRUE(align.IsSelectable());
    std::unique_ptr<CCommand> command = align.CreateCommand();
    ASSERT_TRUE(command->IsValid());
    command->Execute();
    ASSERT_TRUE(Status("HUN", "GER").IsAligning());
    EXPECT_EQ(Country("HUN").GetDiplomaticInfluence(), CFixedPoint());
    const int relations = RelationCount();
    // Refilled so that a lack of influence cannot be what stops the second attempt.
    SetInfluence("HUN", CFixedPoint(5));
    // Bypasses the command's check: Execute itself must notice the running alignment and neither
    // add a relation nor charge again.
    align.Execute();
    EXPECT_EQ(RelationCount(), relations) << "aligning already";
    EXPECT_EQ(Country("HUN").GetDiplomaticInfluence(), CFixedPoint(5));

    CInfluenceAllianceLeader stop(Tag("HUN"), Tag("GER"));
    stop.SetValue(false);
    EXPECT_FALSE(stop.CreateCommand()->IsValid()) << "the diplomat is on its way";
    CKovDate later = GetCurrentGameState().GetDate();
    // A week has 168 hours; one more and the diplomat is back.
    later.AddHours(169);
    GetCurrentGameState().SetDate(later);
    std::unique_ptr<CCommand> stopping = stop.CreateCommand();
    ASSERT_TRUE(stopping->IsValid());
    stopping->Execute();
    EXPECT_FALSE(Status("HUN", "GER").IsAligning());
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// Two peers' copies read from the wire hold no faction of their own: both
// test the faction as it stands.
TEST_F(FactionDrawActionsTest, AnInfluenceIsOneMembersAndOnlyItsOwnerStopsIt)
{
    // GER has just the price of 1, while ITA has more than enough, so its refusal below must come
    // from GER's running influence.
    SetInfluence("GER", CFixedPoint(1));
    SetInfluence("ITA", CFixedPoint(10));
    // The temporary only supplies the type token. Creating the action from that and setting the
    // countries afterwards gives the state of a copy read from the wire, which no constructor has
    // told about the countries.
    std::unique_ptr<CDiplomaticAction> read = CreateDiplomaticAction(CInfluenceNation(Tag("GER"), Tag("AUS")).GetTypeToken());
    read->SetActor(Tag("GER"));
    read->SetRecipient(Tag("AUS"));
    ASSERT_TRUE(read->IsSelectable());
    read->Execute();
    // Asked from the influenced country's side; GER is the one who influences.
    ASSERT_TRUE(Status("AUS", "GER").IsBeingInfluenced());
    EXPECT_EQ(Country("GER").GetDiplomaticInfluence(), CFixedPoint());
    const int relations = RelationCount();
    CInfluenceNation second(Tag("ITA"), Tag("AUS"));
    EXPECT_FALSE(second.IsSelectable());
    second.Execute();
    EXPECT_EQ(RelationCount(), relations);
    EXPECT_EQ(Country("ITA").GetDiplomaticInfluence(), CFixedPoint(10));

    // Membership in the same faction does not give ITA the right to end what GER began.
    CInfluenceNation foreignStop(Tag("ITA"), Tag("AUS"));
    foreignStop.SetValue(false);
    EXPECT_FALSE(foreignStop.IsValid());
    CInfluenceNation stop(Tag("GER"), Tag("AUS"));
    stop.SetValue(false);
    ASSERT_TRUE(stop.IsValid());
    stop.Execute();
    EXPECT_FALSE(Status("AUS", "GER").IsBeingInfluenced());
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// HUN draws AUS while outside the factions, then joins the axis, whose
// influence from GER gives AUS the align modifier: the draw's end, in a
// game loaded between, takes back only what its start gave. A save without
// the faction, or with an unknown one, takes the drawing country's.
TEST_F(FactionDrawActionsTest, ADrawEndsTakingBackOnlyTheModifierItsStartGaveAlsoOnceLoaded)
{
    const CStaticModifier* modifier =
        GetStaticModifierDataBase().GetModifier(Country("GER").GetFaction()->GetAlignTowardsKey());
    ASSERT_NE(modifier, nullptr);
    // Lives on the stack and is not handed to the diplomacy, so the test registers and unregisters
    // it itself.
    CInfluence started;
    started.Init(Tag("HUN"), Tag("AUS"), GetCurrentGameState().GetDate());
    started.Register();
    ASSERT_FALSE(Country("AUS").HasCountryModifier(modifier));
    // Saved while HUN has no faction, so the text records an empty one.
    const std::string saved = WriteToText(started);
    ASSERT_NE(saved.find("faction=\"\""), std::string::npos);
    // The first draw must end before HUN joins, as from then on HUN's faction has the align
    // modifier.
    started.Unregister();
    Country("HUN").JoinFaction(Country("GER").GetFaction());
    ASSERT_TRUE(Country("HUN").GetFaction()->IsValid());

    // kept tells whether the modifier survives the end of the draw, logged whether loading reports
    // an error. The empty faction in the first text means the start gave nothing, so nothing is
    // taken. The other two fall back on HUN's present faction, the axis, and remove its modifier;
    // the unknown name also logs one error.
    const struct
    {
        std::string text;
        bool kept;
        bool logged;
    } cases[] = {{saved, true, false},
                 {saved.substr(0, saved.find("faction=")), false, false},
                 {saved.substr(0, saved.find("faction=")) + "faction=\"nowhere\"\n", false, true}};
    for (const auto& c : cases) {
        // Stands for the modifier that AUS would have from GER's influence, which the draw by HUN
        // did not give.
        Country("AUS").AddTimedModifier(Country("GER").GetFaction()->GetAlignTowardsKey(), 30);
        // A new recorder for each text, so that the error of one case is not counted in another.
        CLogRecorder log;
        CInfluence loaded;
        ReadFromText(loaded, c.text);
        // A loaded draw is restored instead of registered; ending it afterwards goes the same way
        // as for one started in play.
        loaded.Restore();
        loaded.Unregister();
        EXPECT_EQ(Country("AUS").HasCountryModifier(modifier), c.kept) << c.text;
        EXPECT_EQ(log.GetLines(LOG_ERROR).size(), c.logged ? 1u : 0u) << c.text;
        // In the first case the modifier is still there and would spill over into the next one.
        Country("AUS").RemoveCountryModifier(modifier);
    }
}

} // namespace
