/*
 * Takes the demand for military access and the offer of it through proposal, answer and ending,
 * and checks the access held, the relation value and the influence left. The helpers turn an
 * action into a command, assert that it is valid and execute it, so the tests cover the checks as
 * well as the effects. Access and relation are kept per direction, which is why the tests read the
 * status of both countries towards each other.
 */
#include "source/diplomacy/militaryaccessaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// Access costs 10 influence; an accepted demand changes the relation by 12,
// a declined one or a cancellation by -5.
class MilitaryAccessActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDefines({{11, "10"}, {25, "12"}, {26, "-5"}});
        SetDate(kDay);
        // With 100 each, paying the cost of 10 leaves 90, the figure the tests look for.
        for (int index : {kGer, kCze, kHun})
            Country(index).ChangeDiplomaticInfluence(CFixedPoint(100));
    }

    // Proposed, then answered, as two machines' commands.
    template <class TAction>
    static void ProposeAndAnswer(CDiplomaticAction::EType answer)
    {
        // The date comes from the game state and not from kDay, so a test can move the date on and
        // propose again.
        TAction proposal(Tag(kGer), Tag(kCze), GetCurrentGameState().GetDate());
        std::unique_ptr<CCommand> command = proposal.CreateCommand();
        // A failed ASSERT leaves only this helper and not the calling test, and it needs a
        // function that returns void.
        ASSERT_TRUE(command->IsValid());
        command->Execute();
        // The answer is the proposal with its type changed, so actor, recipient and date stay the
        // same; a new command is made for it.
        proposal.SetType(answer);
        command = proposal.CreateCommand();
        ASSERT_TRUE(command->IsValid());
        command->Execute();
    }

    template <class TAction>
    static void Post(TAction action)
    {
        std::unique_ptr<CCommand> command = action.CreateCommand();
        ASSERT_TRUE(command->IsValid());
        command->Execute();
    }

    template <class TAction>
    static TAction Ending()
    {
        TAction ending(Tag(kGer), Tag(kCze), kDay);
        // An ending is the same kind of action with its value set to false.
        ending.SetValue(false);
        return ending;
    }
};

TEST_F(MilitaryAccessActionTest, TheFactoryMakesBothKindsAsGrantsThatWaitForAnAnswer)
{
    for (int token : {kKeywordMilaccess, kKeywordOffermilaccess}) {
        const std::unique_ptr<CDiplomaticAction> made = CreateDiplomaticAction(token);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeToken(), token);
        EXPECT_TRUE(made->RequiresAnswer());
        // Only a grant waits for an answer; once the value is false, the same action needs none.
        made->SetValue(false);
        EXPECT_FALSE(made->RequiresAnswer());
    }
    EXPECT_EQ(CMilitaryAccessAction(Tag(kGer), Tag(kCze), kDay).GetMessageKey(), "MILACC");
    EXPECT_EQ(Ending<COfferMilitaryAccessAction>().GetMessageKey(), "REVOKEMILACC");
}

TEST_F(MilitaryAccessActionTest, AnAcceptedDemandGivesTheActorAccessForItsInfluence)
{
    ProposeAndAnswer<CMilitaryAccessAction>(CDiplomaticAction::ACCEPT);
    EXPECT_TRUE(Status(kGer, kCze).HasMilitaryAccess());
    // Access goes one way: GER may enter CZE, but CZE gains nothing. The relation gain of 12 is
    // read from CZE's status towards GER.
    EXPECT_FALSE(Status(kCze, kGer).HasMilitaryAccess());
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(12));
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(90));
    EXPECT_FALSE(CMilitaryAccessAction(Tag(kGer), Tag(kCze), kDay).IsValid()) << "held already";
    EXPECT_TRUE(Ending<CMilitaryAccessAction>().IsValid());
}

// Two AI countries keep their relation, but the asker pays all the same.
TEST_F(MilitaryAccessActionTest, ADeclinedDemandBetweenAICountriesCostsOnlyInfluence)
{
    ProposeAndAnswer<CMilitaryAccessAction>(CDiplomaticAction::DECLINE);
    EXPECT_FALSE(Status(kGer, kCze).HasMilitaryAccess());
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint());
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(90));
    // With CZE played locally the same refusal now costs relation: the value goes from 0 to -5.
    GetCurrentGameState().SetController(Tag(kCze), CGameState::kLocalController);
    // 169 hours are seven days and one hour, so the second demand carries a later date than the
    // first.
    SetDate(HoursAfter(kDay, 169));
    ProposeAndAnswer<CMilitaryAccessAction>(CDiplomaticAction::DECLINE);
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(-5));
}

TEST_F(MilitaryAccessActionTest, AnAcceptedOfferAddsTenAndARevocationClearsBothWays)
{
    ProposeAndAnswer<COfferMilitaryAccessAction>(CDiplomaticAction::ACCEPT);
    EXPECT_TRUE(Status(kCze, kGer).HasMilitaryAccess());
    EXPECT_EQ(Status(kGer, kCze).GetValue(), CFixedPoint(10));
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(100)) << "an offer costs nothing";
    // The accepted offer gave access to CZE only, so GER's access is set by hand to give the
    // revocation both directions to clear.
    Status(kGer, kCze).SetMilitaryAccess(true);
    SetDate(HoursAfter(kDay, 169));
    GetCurrentGameState().SetController(Tag(kGer), CGameState::kLocalController);
    GetCurrentGameState().SetController(Tag(kCze), CGameState::kRemoteController);
    Post(Ending<COfferMilitaryAccessAction>());
    EXPECT_FALSE(Status(kCze, kGer).HasMilitaryAccess());
    EXPECT_FALSE(Status(kGer, kCze).HasMilitaryAccess());
    // The value stood at 10 after the accepted offer, so the revocation took 20.
    EXPECT_EQ(Status(kGer, kCze).GetValue(), CFixedPoint(-10));
}

// An actor with exactly the cost may act, with less it may not; ending
// costs the same.
TEST_F(MilitaryAccessActionTest, EveryStepNeedsTheInfluenceAndPeace)
{
    CreateTextDatabase(MakeBuffer("CANCELMILACCDESC;ready;x\nREVOKEMILACCTITLE;revoke;x\nDIP_NO_INFL;$INF$ needed;x\n"),
                       1);
    Status(kGer, kCze).SetMilitaryAccess(true);
    const CMilitaryAccessAction cancel = Ending<CMilitaryAccessAction>();
    // Adds 10 minus the 100 held, that is -90, so exactly the cost is left.
    Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(10) - Country(kGer).GetDiplomaticInfluence());
    EXPECT_TRUE(cancel.IsSelectable());
    EXPECT_EQ(std::string(cancel.GetRequirementText().GetString()), "ready");
    EXPECT_FALSE(CMilitaryAccessAction(Tag(kGer), Tag(kCze), kDay).IsSelectable()) << "held already";
    // Now 9 is left, one short, and the requirement text names the cost instead of the
    // description.
    Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(-1));
    EXPECT_FALSE(cancel.IsSelectable());
    EXPECT_EQ(std::string(cancel.GetRequirementText().GetString()), "10.00 needed");
    // Influence is raised to 59, so it cannot be the reason for the refusal during the war below.
    Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(50));
    // For the offer kind it is the recipient's access that ends, so the flag is set on CZE's
    // status and not on GER's.
    Status(kCze, kGer).SetMilitaryAccess(true);
    EXPECT_TRUE(Ending<COfferMilitaryAccessAction>().IsSelectable());
    EXPECT_EQ(std::string(Ending<COfferMilitaryAccessAction>().GetRequirementText().GetString()), "revoke");
    StartWarBetween(kGer, kCze);
    EXPECT_FALSE(Ending<COfferMilitaryAccessAction>().IsSelectable()) << "at war";
}

} // namespace
