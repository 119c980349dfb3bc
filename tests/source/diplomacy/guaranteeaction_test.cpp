/*
 * Checks giving and revoking a guarantee, its spread through a faction, and which commands a peer
 * may send. A revocation is the same action with its value flag cleared. The fixture sets the
 * costs and gives three countries 100 influence, so each charge can be read off the balance. The
 * tests look at the relation from both sides, because a guarantee has a giver and a receiver. Some
 * call Execute directly to show that it refuses by itself what IsValid refuses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/net/command.h"
#include "source/app/messagehandler.h"
#include "source/config/rule.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/guaranteeaction.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/game/player.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// Giving costs 10 influence, revoking 4, the neutrality limit is 60 and a
// revocation takes 15 of relation.
class GuaranteeActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        // Rules must be registered before the faction is made and before any rule text is read
        // into it.
        RegisterRules();
        m_axis = std::make_unique<CFaction>(nullptr);
        SetDefines({{5, "10"}, {6, "4"}, {18, "60"}, {28, "15"}});
        SetDate(kDay);
        // SWE gets none, which does not matter below, as members who only follow the actor do not
        // pay.
        for (int index : {kGer, kCze, kHun})
            Country(index).ChangeDiplomaticInfluence(CFixedPoint(100));
    }

    void TearDown() override
    {
        // The countries refer to m_axis by pointer, so they leave it before the world is torn
        // down. The loop expects the country constants from kGer to kSwe to be consecutive.
        for (int index = kGer; index <= kSwe; ++index)
            Country(index).LeaveFaction();
        CDiplomacyWorldTest::TearDown();
        DestroyRules();
    }

    // A new action for each call, so no check depends on what an earlier one did to the object.
    static CGuaranteeAction Revocation()
    {
        CGuaranteeAction revocation(Tag(kGer), Tag(kCze), kDay);
        revocation.SetValue(false);
        return revocation;
    }

    // Made once the rules are known.
    std::unique_ptr<CFaction> m_axis;
};

TEST_F(GuaranteeActionTest, AGuaranteeIsOneWayAndLeavesTheRelation)
{
    CreateTextDatabase(MakeBuffer("THEYGUARANT;they guarantee us;x\nHASGUARANT;we do;x\n"), 1);
    CGuaranteeAction guarantee(Tag(kGer), Tag(kCze), kDay);
    EXPECT_FALSE(guarantee.RequiresAnswer());
    std::unique_ptr<CCommand> command = guarantee.CreateCommand();
    ASSERT_TRUE(command->IsValid());
    command->Execute();
    ASSERT_TRUE(Status(kGer, kCze).IsGuaranting());
    // The same relation from the other end: GER guarantees, CZE is guaranteed.
    EXPECT_TRUE(Status(kCze, kGer).IsGuaranteed());
    EXPECT_EQ(Status(kCze, kGer).GetGuarantee()->GetStartDate(), kDay);
    EXPECT_EQ(Status(kGer, kCze).GetValue(), CFixedPoint());
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(90));
    // One hour past a week after the guarantee was given.
    SetDate(HoursAfter(kDay, 169));
    EXPECT_EQ(std::string(guarantee.GetRequirementText().GetString()), "we do");
    const CGuaranteeAction back(Tag(kCze), Tag(kGer), kDay);
    // The receiver cannot guarantee its own guarantor.
    EXPECT_FALSE(back.IsSelectable());
    EXPECT_EQ(std::string(back.GetRequirementText().GetString()), "they guarantee us");
}

TEST_F(GuaranteeActionTest, TheFactionRuleMakesTheOtherMembersGuarantorsTooAndTheActorAlonePays)
{
    ReadFromText(m_axis->GetRules(), "allience_wide_guarantee = yes");
    for (int index : {kGer, kHun, kSwe})
        Country(index).JoinFaction(m_axis.get());
    // SWE has its guarantee beforehand, dated 1 January by the fixture, so the start date later
    // tells whether it was replaced.
    Add<CGuarantee>(kSwe, kCze);
    // Called after the faction's rules are read and GER has joined, so that GER's own rules
    // include the faction's. The next line makes sure of it.
    Country(kGer).RebuildRules();
    ASSERT_TRUE(Country(kGer).GetRules().GetValue(kRuleAllianceGuarantee));
    CGuaranteeAction(Tag(kGer), Tag(kCze), kDay).Execute();
    ASSERT_TRUE(Status(kHun, kCze).IsGuaranting());
    // GetGuarantee returns a more general type; the cast holds because IsGuaranting was asserted
    // just before.
    EXPECT_TRUE(static_cast<CGuarantee*>(Status(kHun, kCze).GetGuarantee())->IsFactionGuarantee());
    EXPECT_EQ(Status(kHun, kCze).GetGuarantee()->GetStartDate(), kDay);
    EXPECT_EQ(Status(kSwe, kCze).GetGuarantee()->GetStartDate(), CKovDate(1936, 1, 1)) << "its own stays";
    // The one SWE had, the one GER gives and the one HUN receives through the rule.
    EXPECT_EQ(Diplomacy().GetRelations().GetSize(), 3);
    EXPECT_EQ(Country(kHun).GetDiplomaticInfluence(), CFixedPoint(100));
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(90));
}

TEST_F(GuaranteeActionTest, ARevocationNeedsTheActorsGuaranteeAndCostsRelation)
{
    EXPECT_FALSE(Revocation().IsValid()) << "nothing to revoke";
    // Nothing exists to revoke, so Execute must leave the influence untouched instead of charging
    // 4.
    Revocation().Execute();
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(100));
    Add<CGuarantee>(kCze, kGer);
    EXPECT_FALSE(Revocation().IsValid()) << "the recipient's guarantee is not the actor's";
    Revocation().Execute();
    EXPECT_TRUE(Status(kGer, kCze).IsGuaranteed());

    // Takes away the guarantee in the wrong direction before the one GER can revoke is added.
    Diplomacy().EndRelation(Status(kGer, kCze).GetGuarantee());
    Add<CGuarantee>(kGer, kCze);
    // HUN is neither giver nor receiver, so the message expected below is the one for an onlooker.
    GetCurrentGameState().SetPlayerCountry(Tag(kHun));
    ASSERT_TRUE(Revocation().IsSelectable());
    Revocation().Execute();
    EXPECT_FALSE(Status(kGer, kCze).IsGuaranting());
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(-15));
    // 100 less the 4 for revoking; the 15 comes off the relation, not off the influence.
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(96));
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "GUARACANCELTOTHEM");
}

TEST_F(GuaranteeActionTest, AForgedRevocationFromAPeerIsRefusedEverywhere)
{
    const CCommandSender client{2, false};
    CPlayer player("Bert", client.machineId);
    player.tag = Tag(kGer);
    GetCurrentGameState().AddPlayer(player);
    // GER now belongs to the player on the sender's machine, so that machine may speak for GER.
    GetCurrentGameState().SetController(player.tag, CGameState::kRemoteController);
    std::unique_ptr<CCommand> forged = Revocation().CreateCommand();
    // Permission and validity are separate tests: the sender may act for GER, but there is no
    // guarantee to revoke, so the command changes nothing.
    EXPECT_TRUE(forged->IsAllowedFrom(client));
    EXPECT_FALSE(forged->IsValid());
    forged->Execute();
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    CGuaranteeAction answer(Tag(kGer), Tag(kCze), kDay);
    // An answer makes sense only for an action that requires one, and a guarantee takes effect
    // without asking.
    answer.SetType(CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(answer.CreateCommand()->IsAllowedFrom(client)) << "a guarantee awaits no answer";
}

} // namespace
