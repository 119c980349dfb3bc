/*
 * Plays a country's request to run debts with another, the answer, and the later revocation by the
 * giver. The permission is one-way and lies in the asker's status towards the giver, so
 * Status(kGer, kCze) is what GER may do with CZE. A request changes it only once accepted, while a
 * revocation is the same action with its value flag clear, sent by the giver and needing no
 * answer.
 */
#include "source/diplomacy/debtaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/net/command.h"
#include "source/app/messagehandler.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/relationkinds.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// A request costs 10 influence, a revocation 4.
class DebtActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDefines({{47, "10"}, {48, "4"}, {49, "5"}});
        SetDate(kDay);
        for (int index : {kGer, kCze, kHun})
            Country(index).ChangeDiplomaticInfluence(CFixedPoint(20));
    }

    // The actor is the giver here, the reverse of a request: what GER asked of CZE is revoked by
    // CZE towards GER.
    static CDebtAction Revocation(int actor, int recipient)
    {
        CDebtAction revocation(Tag(actor), Tag(recipient), kDay);
        revocation.SetValue(false);
        return revocation;
    }

    // A fatal assertion leaves only this helper, so an invalid command is not executed but the
    // calling test goes on.
    static void Run(CDiplomaticAction& action)
    {
        std::unique_ptr<CCommand> command = action.CreateCommand();
        ASSERT_TRUE(command->IsValid());
        command->Execute();
    }

    static void RequestAndAnswer(CDiplomaticAction::EType answer)
    {
        CDebtAction request(Tag(kGer), Tag(kCze), kDay);
        Run(request);
        // The request object is reused with another type, so the answer keeps the same countries
        // and date, and GER stays the actor although CZE answers.
        request.SetType(answer);
        Run(request);
    }
};

TEST_F(DebtActionTest, AnAcceptedRequestLetsTheAskerRunDebtsUntilTheGiverRevokes)
{
    RequestAndAnswer(CDiplomaticAction::ACCEPT);
    EXPECT_TRUE(Status(kGer, kCze).AllowDebts());
    EXPECT_FALSE(Status(kCze, kGer).AllowDebts());
    // The asker pays on acceptance, 20 - 10 = 10; a declined request leaves the 20 untouched. The
    // giver pays for the revocation, 20 - 4 = 16.
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(10));
    EXPECT_FALSE(CDebtAction(Tag(kGer), Tag(kCze), kDay).IsSelectable()) << "allowed already";
    EXPECT_FALSE(Revocation(kGer, kCze).IsSelectable()) << "only the giver revokes";
    CDebtAction revocation = Revocation(kCze, kGer);
    ASSERT_TRUE(revocation.IsSelectable());
    EXPECT_FALSE(revocation.RequiresAnswer());
    Run(revocation);
    EXPECT_FALSE(Status(kGer, kCze).AllowDebts());
    EXPECT_EQ(Country(kCze).GetDiplomaticInfluence(), CFixedPoint(16));
}

// The asker's player reads the one key of the answer, whatever it is.
TEST_F(DebtActionTest, ADeclinedRequestTellsTheAskerUnderTheAcceptKey)
{
    // The message is meant for the asker's player, so GER must be the player's country before the
    // answer runs.
    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    RequestAndAnswer(CDiplomaticAction::DECLINE);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "DEBTALLOWACCEPT");
    EXPECT_FALSE(Status(kGer, kCze).AllowDebts());
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(20));
}

TEST_F(DebtActionTest, ASubjectNeitherRequestsNorRevokesAndOnlyItsOverlordAsksIt)
{
    Add<CVassal>(kHun, kCze);
    Country(kCze).UpdateOverlord();
    // Set directly, without a request, so that CZE has something to revoke and its being a subject
    // is what forbids it.
    Status(kGer, kCze).SetAllowDebts(true);
    EXPECT_FALSE(CDebtAction(Tag(kCze), Tag(kGer), kDay).IsSelectable());
    EXPECT_FALSE(Revocation(kCze, kGer).IsSelectable());
    EXPECT_FALSE(CDebtAction(Tag(kGer), Tag(kCze), kDay).IsSelectable()) << "another's subject";
    EXPECT_TRUE(CDebtAction(Tag(kHun), Tag(kCze), kDay).IsSelectable());
    // The overlord could ask a moment ago, so the war between the two is what now stops it.
    StartWarBetween(kHun, kCze);
    EXPECT_FALSE(CDebtAction(Tag(kHun), Tag(kCze), kDay).IsSelectable());
}

} // namespace
