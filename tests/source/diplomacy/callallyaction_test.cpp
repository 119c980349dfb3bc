/*
 * Follows CZE's call to HUN against GER from the proposal to its answer. Executing the proposal
 * marks HUN as called in the shared war; accepting moves HUN to the defenders and ends its ties
 * with GER, while declining spoils the relation with CZE and breaks their alliance. An answer
 * repeats the call's three countries, date and value flag, and a different flag makes it invalid.
 * The last test asks only who would take over the lead, without executing anything.
 */
#include <gtest/gtest.h>

#include "morvanelib/net/command.h"
#include "source/app/messagehandler.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/relationkinds.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// GER attacks CZE; CZE calls HUN, which SWE guarantees. A call costs 10
// influence when its value flag is clear, joining a war costs the enemy's
// relation 10, a refusal the caller's 10.
class CallAllyActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDefines({{1, "10"}, {7, "10"}, {17, "10"}});
        SetDate(kDay);
        // Only the caller pays for a call, so CZE alone needs influence; 100 leaves room to see
        // the cost of 10 taken or spared.
        Country(kCze).ChangeDiplomaticInfluence(CFixedPoint(100));
        m_war = new CWar();
        GetCurrentGameState().GetActiveWars().AddTail(m_war);
        m_war->AddAttacker(Tag(kGer), true, false);
        m_war->AddDefender(Tag(kCze), true, false);
    }

    // The caller stays first and the enemy third in the answer too, although HUN gives it. The
    // value flag is a parameter because it decides whether the caller pays and must agree between
    // call and answer.
    static CCallAllyAction Call(CDiplomaticAction::EType type, bool value)
    {
        CCallAllyAction call(Tag(kCze), Tag(kHun), Tag(kGer), kDay);
        call.SetType(type);
        call.SetValue(value);
        return call;
    }

    // Made anew by SetUp and also held by the list of active wars; the fixture does not delete it.
    CWar* m_war = nullptr;
};

TEST_F(CallAllyActionTest, AnHonouredCallJoinsTheSideAndEndsTiesWithTheEnemy)
{
    // HUN gets every tie with GER that joining has to end, with military access in both
    // directions; the empty relation list later proves both the alliance and the guarantee gone.
    Add<CAlliance>(kHun, kGer);
    Add<CGuarantee>(kHun, kGer);
    Status(kHun, kGer).SetMilitaryAccess(true);
    Status(kGer, kHun).SetMilitaryAccess(true);
    Call(CDiplomaticAction::PROPOSE, false).CreateCommand()->Execute();
    ASSERT_TRUE(m_war->IsCalledToArms(Tag(kHun), false));
    std::unique_ptr<CCommand> answer = Call(CDiplomaticAction::ACCEPT, false).CreateCommand();
    ASSERT_TRUE(answer->IsValid());
    answer->Execute();
    EXPECT_TRUE(m_war->IsDefender(Tag(kHun)));
    EXPECT_FALSE(m_war->IsCalledToArms(Tag(kHun)));
    EXPECT_FALSE(Status(kHun, kGer).HasAlliance());
    EXPECT_EQ(Status(kHun, kGer).GetGuarantee(), nullptr);
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    EXPECT_FALSE(Status(kHun, kGer).HasMilitaryAccess());
    EXPECT_FALSE(Status(kGer, kHun).HasMilitaryAccess());
    EXPECT_EQ(Status(kGer, kHun).GetValue(), CFixedPoint(-10));
    EXPECT_EQ(Country(kCze).GetDiplomaticInfluence(), CFixedPoint(90)) << "a call with the value flag clear";
    EXPECT_FALSE(Status(kHun, kGer).HasCasusBelli()) << "a defender gains none";
}

TEST_F(CallAllyActionTest, AnAnswerMustCarryTheCallsValueFlag)
{
    // The call is made with the flag set, which costs nothing. An acceptance with the flag clear
    // would charge CZE 10, so it finds no matching call; the right one leaves the influence at
    // 100.
    Call(CDiplomaticAction::PROPOSE, true).CreateCommand()->Execute();
    EXPECT_FALSE(Call(CDiplomaticAction::ACCEPT, false).CreateCommand()->IsValid()) << "would make the caller pay";
    std::unique_ptr<CCommand> answer = Call(CDiplomaticAction::ACCEPT, true).CreateCommand();
    ASSERT_TRUE(answer->IsValid());
    answer->Execute();
    EXPECT_EQ(Country(kCze).GetDiplomaticInfluence(), CFixedPoint(100));
}

TEST_F(CallAllyActionTest, ARefusalBreaksTheAllianceAndOnlyAnAlliesIsReported)
{
    // The message handler is one shared instance whose count may already be above zero, so the
    // test compares against the count at its start.
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    Call(CDiplomaticAction::PROPOSE, true).CreateCommand()->Execute();
    Call(CDiplomaticAction::DECLINE, true).CreateCommand()->Execute();
    EXPECT_EQ(Status(kHun, kCze).GetValue(), CFixedPoint(-10));
    EXPECT_EQ(Status(kCze, kHun).GetValue(), CFixedPoint(-10));
    EXPECT_TRUE(Status(kCze, kHun).HasCasusBelli());
    EXPECT_FALSE(m_war->IsPartOfWar(Tag(kHun)));
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown) << "not allied";

    // The same refusal is repeated between allies. The count is then one above the start, so the
    // first refusal added nothing and this one exactly one message.
    Add<CAlliance>(kCze, kHun);
    Call(CDiplomaticAction::PROPOSE, true).CreateCommand()->Execute();
    Call(CDiplomaticAction::DECLINE, true).CreateCommand()->Execute();
    EXPECT_FALSE(Status(kCze, kHun).HasAlliance());
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
}

TEST_F(CallAllyActionTest, ALargerRecipientTakesOverUnlessASubjectAndAnOverlordAlways)
{
    // One action serves all the cases, since TakesOver looks at the countries anew on each call.
    const CCallAllyAction call = Call(CDiplomaticAction::ACCEPT, true);
    EXPECT_FALSE(call.TakesOver()) << "no larger";
    GiveLand(kHun);
    EXPECT_TRUE(call.TakesOver());
    Add<CVassal>(kSwe, kHun);
    Country(kHun).UpdateOverlord();
    EXPECT_FALSE(call.TakesOver()) << "a subject";
    // HUN is still SWE's subject here, so being the caller's overlord outweighs the rule that a
    // subject does not take over.
    Add<CVassal>(kHun, kCze);
    Country(kCze).UpdateOverlord();
    EXPECT_TRUE(call.TakesOver()) << "the caller's overlord";
}

} // namespace
