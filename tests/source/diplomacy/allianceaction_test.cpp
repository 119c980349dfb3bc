/*
 * Plays alliance offers, answers and cancellations through CAllianceAction and reads the outcome
 * from the pair's status, the countries' influence and the relation list. The fixture first brings
 * influence, neutrality and defines to known values, so that a test can push a single one over its
 * limit. An offer is only proposed by its command; the alliance comes with an ACCEPT action that
 * repeats the offer's countries and date. The checks lie in IsSelectable, IsValid and
 * IsAllowedFrom, while Execute on the action itself asks none of them, so the tests call the
 * checks separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/net/command.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// Join and leave cost 5 influence, the neutrality limit is 50, an alliance
// adds 20 to the relation and a break takes 10.
class AllianceActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        // The pairs are define index and value as text; the later expectations, such as 100 - 5 =
        // 95 influence, rest on these numbers and not on the game's own defines.
        SetDefines({{3, "5"}, {4, "5"}, {15, "50"}, {16, "20"}, {17, "10"}});
        SetDate(kDay);
        for (int index : {kGer, kCze, kHun})
            Country(index).ChangeDiplomaticInfluence(CFixedPoint(100));
        // ChangeNeutrality takes a difference, so subtracting the present value lands on exactly
        // 50 whatever the base world starts with. That is the limit itself, where one raw unit
        // more already refuses an offer.
        for (int index : {kGer, kCze, kHun})
            Country(index).ChangeNeutrality(CFixedPoint(50) - Country(index).GetNeutrality());
    }

    // Faction membership is taken back before the base class tears the world down and while m_axis
    // still exists. The loop walks the country indices from kGer to kSwe and so needs them to be
    // consecutive; it also calls LeaveFaction on countries that joined nothing.
    void TearDown() override
    {
        for (int index = kGer; index <= kSwe; ++index)
            Country(index).LeaveFaction();
        CDiplomacyWorldTest::TearDown();
    }

    // An answer keeps GER as the actor and CZE as the recipient, although it is CZE that answers;
    // only the type differs from the offer. It also keeps kDay when the game date has moved on,
    // which is how the alliance gets the offer's date.
    static CAllianceAction Answer(CDiplomaticAction::EType type)
    {
        CAllianceAction answer(Tag(kGer), Tag(kCze), kDay);
        answer.SetType(type);
        return answer;
    }

    // Countries are handed the address of this member, so it must outlive their membership;
    // TearDown ends that first.
    CFaction m_axis{nullptr};
};

TEST_F(AllianceActionTest, TheNeutralityLimitIsInclusive)
{
    // The short texts make the composed reason predictable: $VAL$ and $LIM$ are filled in with the
    // neutrality and the limit, and each side has a key of its own.
    CreateTextDatabase(MakeBuffer("DIP_TO_NEUTR_THREAT;$VAL$ above $LIM$;x\nOFFERALLIANCEDESC;offer;x\n"
                                  "DIP_THEY_TO_NEUTR_THREAT;they $VAL$;x\n"),
                       1);
    const CAllianceAction offer(Tag(kGer), Tag(kCze), kDay);
    EXPECT_TRUE(offer.IsSelectable());
    EXPECT_EQ(std::string(offer.GetRequirementText().GetString()), "offer");
    // One raw unit is the smallest step the fixed point type has: 50 passes, 50 plus one unit does
    // not. The text still shows 50.00, since two decimals cannot show the difference.
    Country(kGer).ChangeNeutrality(CFixedPoint::FromRawSaturated(1));
    EXPECT_FALSE(offer.IsSelectable());
    // A search with rfind from position 0 can match only at the start, so this compares the
    // beginning and leaves open what follows it.
    EXPECT_EQ(std::string(offer.GetRequirementText().GetString()).rfind("50.00 above 50", 0), 0u);
    // GER goes back to exactly 50 first, so that the next refusal can come only from CZE's
    // neutrality.
    Country(kGer).ChangeNeutrality(CFixedPoint::FromRawSaturated(-1));
    Country(kCze).ChangeNeutrality(CFixedPoint::FromRawSaturated(1));
    EXPECT_FALSE(offer.IsSelectable());
    EXPECT_EQ(std::string(offer.GetRequirementText().GetString()), "they 50.00");
}

TEST_F(AllianceActionTest, AnAcceptedOfferAlliesAtTheOffersDateAndADeclinedOneChangesNothing)
{
    CAllianceAction offer(Tag(kGer), Tag(kCze), kDay);
    std::unique_ptr<CCommand> proposal = offer.CreateCommand();
    ASSERT_TRUE(proposal->IsValid());
    proposal->Execute();
    EXPECT_FALSE(Status(kGer, kCze).HasAlliance()) << "an offer changes nothing";

    // The answer is valid because the proposal was executed before it; without one the same kind
    // of command is invalid. Influence still at 100 afterwards shows that proposing alone costs
    // nothing.
    std::unique_ptr<CCommand> declined = Answer(CDiplomaticAction::DECLINE).CreateCommand();
    ASSERT_TRUE(declined->IsValid());
    declined->Execute();
    EXPECT_FALSE(Status(kGer, kCze).HasAlliance());
    EXPECT_EQ(Status(kGer, kCze).GetValue(), CFixedPoint());
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(100));

    // A day passes between offer and acceptance, so that a start date of kDay can be told from the
    // day of execution.
    SetDate(HoursAfter(kDay, 24));
    CAllianceAction accepted = Answer(CDiplomaticAction::ACCEPT);
    accepted.Execute();
    ASSERT_TRUE(Status(kGer, kCze).HasAlliance());
    EXPECT_EQ(Status(kCze, kGer).GetAlliance()->GetStartDate(), kDay);
    // The relation rises from 0 to 20 and is read from CZE's side, as the alliance counts both
    // ways. The cost does not: GER goes from 100 to 95 and CZE keeps its 100.
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(20));
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(95));
    EXPECT_EQ(Country(kCze).GetDiplomaticInfluence(), CFixedPoint(100));
    EXPECT_TRUE(Status(kCze, kGer).HasAlliance());
    EXPECT_FALSE(CAllianceAction(Tag(kGer), Tag(kCze), kDay).IsValid()) << "allied already";
}

// The machine allowed to send follows from the type and not from the actor: GER's offer must come
// from the host, the answer from the client that plays CZE, although both actions name GER first.
// The last line shows that permission and validity are separate questions.
TEST_F(AllianceActionTest, AnAnswerComesFromTheRecipientsMachineForAnOpenOffer)
{
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    CPlayer player("Bert", client.machineId);
    player.tag = Tag(kCze);
    GetCurrentGameState().AddPlayer(player);
    GetCurrentGameState().SetController(player.tag, CGameState::kRemoteController);
    CAllianceAction offer(Tag(kGer), Tag(kCze), kDay);
    EXPECT_TRUE(offer.CreateCommand()->IsAllowedFrom(host));
    EXPECT_FALSE(offer.CreateCommand()->IsAllowedFrom(client));
    EXPECT_FALSE(Answer(CDiplomaticAction::ACCEPT).CreateCommand()->IsAllowedFrom(host));
    EXPECT_TRUE(Answer(CDiplomaticAction::ACCEPT).CreateCommand()->IsAllowedFrom(client));
    EXPECT_FALSE(Answer(CDiplomaticAction::ACCEPT).CreateCommand()->IsValid()) << "nothing was offered";
}

TEST_F(AllianceActionTest, CancellingCostsInfluenceAndFortyOfRelationAndNeedsPeace)
{
    Add<CAlliance>(kGer, kCze);
    Status(kGer, kCze).SetValue(CFixedPoint(50));
    Status(kCze, kGer).SetValue(CFixedPoint(50));
    // The change is computed to leave exactly 3, below the cost of 5; adding 2 later reaches 5,
    // which is enough, and the cancellation then leaves 0.
    Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(3) - Country(kGer).GetDiplomaticInfluence());
    CAllianceAction cancel(Tag(kGer), Tag(kCze), kDay);
    // A clear value flag turns the offer into a cancellation, which takes effect without an
    // answer.
    cancel.SetValue(false);
    EXPECT_FALSE(cancel.RequiresAnswer());
    EXPECT_FALSE(cancel.IsValid()) << "too little influence";
    Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(2));
    EXPECT_TRUE(cancel.IsSelectable()) << "equal to the cost";
    auto* war = new CWar();
    GetCurrentGameState().GetActiveWars().AddTail(war);
    war->AddAttacker(Tag(kCze), false, false);
    war->AddDefender(Tag(kSwe), false, false);
    EXPECT_FALSE(cancel.IsValid()) << "the partner is at war";
    // With CZE out of the war the action is valid again, so the war was the only obstacle.
    war->RemoveAttacker(Tag(kCze), false);
    ASSERT_TRUE(cancel.IsValid());
    cancel.Execute();
    EXPECT_FALSE(Status(kGer, kCze).HasAlliance());
    // The record must leave the relation list as well as the pair's status, or a save would bring
    // the alliance back.
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    EXPECT_EQ(Status(kGer, kCze).GetValue(), CFixedPoint(10));
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(10));
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint());
}

// The script effect runs an accepted offer without asking whether it is
// valid: it pays what it can.
TEST_F(AllianceActionTest, AnAcceptedAllianceLeavesNoNegativeInfluence)
{
    // With 3 influence against a cost of 5, plain subtraction would give -2; the expected result
    // is 0.
    Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(3) - Country(kGer).GetDiplomaticInfluence());
    ASSERT_FALSE(CAllianceAction(Tag(kGer), Tag(kCze), kDay).IsValid());
    Answer(CDiplomaticAction::ACCEPT).Execute();
    EXPECT_TRUE(Status(kGer, kCze).HasAlliance());
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint());
}

TEST_F(AllianceActionTest, SubjectsAndFellowFactionMembersAreRefused)
{
    Add<CVassal>(kHun, kSwe);
    EXPECT_TRUE(CAllianceAction(Tag(kHun), Tag(kSwe), kDay).IsValid()) << "its own subject";
    EXPECT_FALSE(CAllianceAction(Tag(kGer), Tag(kSwe), kDay).IsValid()) << "another's subject";
    EXPECT_FALSE(CAllianceAction(Tag(kSwe), Tag(kGer), kDay).IsValid()) << "a subject offers";
    // Both have the influence and neutrality an offer needs, so the shared faction alone refuses
    // it. Only IsValid looks at that, which is why the action stays selectable.
    Country(kGer).JoinFaction(&m_axis);
    Country(kCze).JoinFaction(&m_axis);
    const CAllianceAction members(Tag(kGer), Tag(kCze), kDay);
    EXPECT_TRUE(members.IsSelectable());
    EXPECT_FALSE(members.IsValid());
}

} // namespace
