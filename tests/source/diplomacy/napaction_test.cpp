/*
 * Takes a pact between two countries through offer, refusal, acceptance and cancellation, and
 * checks the pact, the relation value and the influence. Where a test goes through the action's
 * command, the command also decides which machine may send it and whether an offer is open. Where
 * a test calls Execute on the action itself, those checks are skipped and only the effect is seen.
 */
#include <gtest/gtest.h>

#include "morvanelib/net/command.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/napaction.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/player.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// A pact costs 5 influence and adds 10 of relation; a refusal adds -7; a
// cancellation costs 3 influence and 20 of relation.
class NapActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDefines({{19, "10"}, {20, "20"}, {21, "5"}, {22, "-7"}, {23, "3"}, {24, "2"}});
        SetDate(kDay);
        for (int index : {kGer, kCze, kHun})
            Country(index).ChangeDiplomaticInfluence(CFixedPoint(100));
    }

    static CNapAction Answer(CDiplomaticAction::EType type)
    {
        // An answer keeps the offer's direction: GER stays the actor although CZE is the one that
        // answers.
        CNapAction answer(Tag(kGer), Tag(kCze), kDay);
        answer.SetType(type);
        return answer;
    }

    static CNapAction Cancellation()
    {
        CNapAction cancel(Tag(kGer), Tag(kCze), kDay);
        cancel.SetValue(false);
        return cancel;
    }
};

TEST_F(NapActionTest, AnAcceptedOfferMakesThePactAndARefusalCostsRelation)
{
    std::unique_ptr<CCommand> proposal = CNapAction(Tag(kGer), Tag(kCze), kDay).CreateCommand();
    ASSERT_TRUE(proposal->IsValid());
    proposal->Execute();
    EXPECT_FALSE(Status(kGer, kCze).HasNap());
    std::unique_ptr<CCommand> declined = Answer(CDiplomaticAction::DECLINE).CreateCommand();
    ASSERT_TRUE(declined->IsValid());
    declined->Execute();
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(-7));
    // Neither the offer nor the refusal takes influence; the cost falls due on acceptance.
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(100));

    // Executed without a command, so no open offer is needed after the refusal above.
    Answer(CDiplomaticAction::ACCEPT).Execute();
    ASSERT_TRUE(Status(kCze, kGer).HasNap());
    EXPECT_EQ(Status(kCze, kGer).GetNap()->GetStartDate(), kDay);
    // The refusal left -7 and the pact adds 10, which makes 3.
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(3));
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(95));
    // The pact binds both ways, so an offer in the other direction is refused too.
    EXPECT_FALSE(CNapAction(Tag(kCze), Tag(kGer), kDay).IsValid()) << "a second pact";
}

TEST_F(NapActionTest, AlliesCannotMakeAPact)
{
    Add<CAlliance>(kGer, kCze);
    const CNapAction offer(Tag(kGer), Tag(kCze), kDay);
    EXPECT_FALSE(offer.IsSelectable());
    EXPECT_FALSE(offer.IsValid());
}

TEST_F(NapActionTest, AnAnswerComesOnlyFromTheRecipientsMachine)
{
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    CPlayer player("Bert", client.machineId);
    // The client's player is tied to CZE, the recipient, so the answer has to come from machine 2.
    player.tag = Tag(kCze);
    GetCurrentGameState().AddPlayer(player);
    GetCurrentGameState().SetController(player.tag, CGameState::kRemoteController);
    EXPECT_TRUE(CNapAction(Tag(kGer), Tag(kCze), kDay).CreateCommand()->IsAllowedFrom(host));
    EXPECT_FALSE(CNapAction(Tag(kGer), Tag(kCze), kDay).CreateCommand()->IsAllowedFrom(client));
    EXPECT_FALSE(Answer(CDiplomaticAction::ACCEPT).CreateCommand()->IsAllowedFrom(host));
    EXPECT_TRUE(Answer(CDiplomaticAction::ACCEPT).CreateCommand()->IsAllowedFrom(client));
    // The sender and the state of the offer are checked apart: the client may answer, but no
    // proposal was executed.
    EXPECT_FALSE(Answer(CDiplomaticAction::ACCEPT).CreateCommand()->IsValid()) << "nothing was offered";
}

TEST_F(NapActionTest, ACancellationIsRefusedWhileEitherFightsAndCostsRelationOtherwise)
{
    // The pact is added directly and costs nothing, so GER still has its 100.
    Add<CNap>(kGer, kCze);
    EXPECT_FALSE(Cancellation().RequiresAnswer());
    auto* war = new CWar();
    GetCurrentGameState().GetActiveWars().AddTail(war);
    war->AddAttacker(Tag(kCze), false, false);
    // CZE fights SWE and not GER, and that alone blocks the cancellation.
    war->AddDefender(Tag(kSwe), false, false);
    EXPECT_FALSE(Cancellation().IsValid());
    war->RemoveAttacker(Tag(kCze), false);
    ASSERT_TRUE(Cancellation().IsSelectable());
    Cancellation().Execute();
    EXPECT_FALSE(Status(kGer, kCze).HasNap());
    // The pact is also gone from the list of relations, not just from the two statuses.
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    EXPECT_EQ(Status(kGer, kCze).GetValue(), CFixedPoint(-20));
    // 100 less the 3 for cancelling.
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(97));
}

} // namespace
