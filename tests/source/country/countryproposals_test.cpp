/*
 * Tests how a country keeps, ages, replaces and answers the diplomatic proposals waiting with it,
 * and which countries have their AI updated. The fixture starts a new game, but the AIs come only
 * with m_game.SetUp(5), which the tests call themselves so that the first can look at Germany
 * before and after. Proposals go in through AddPendingDiplomaticAction and are recognised
 * afterwards by their pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/source/diplomacy/testaction.h"
#include "tests/source/game/samplegame.h"

namespace
{

CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// Copies the pointers in list order, so that comparing two vectors checks both which proposals are
// pending and their order.
std::vector<const CDiplomaticAction*> Pending(const CCountry& country)
{
    std::vector<const CDiplomaticAction*> actions;
    for (const auto* node = country.GetPendingDiplomaticActions().GetHead(); node; node = node->next)
        actions.push_back(node->value);
    return actions;
}

class CountryProposalsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    // Poland is the sender throughout. The tests hand the raw pointer to the country and do not
    // delete it themselves.
    CDiplomaticAction* Proposal(const char* to)
    {
        return new CTestAction(LookupCountryTag("POL"), LookupCountryTag(to), CKovDate(), CDiplomaticAction::PROPOSE,
                               false);
    }

    CHeadlessGame m_game;
};

// Before the AI starts nobody here answers for Germany.
TEST_F(CountryProposalsTest, OnlyACountryAnsweredHereKeepsAProposal)
{
    CCountry& germany = Country("GER");
    ASSERT_FALSE(germany.HasAI());
    germany.AddPendingDiplomaticAction(Proposal("GER"));
    EXPECT_TRUE(germany.GetPendingDiplomaticActions().IsEmpty());

    m_game.SetUp(5);
    ASSERT_TRUE(germany.HasAI());
    germany.AddPendingDiplomaticAction(Proposal("GER"));
    ASSERT_EQ(germany.GetPendingDiplomaticActions().GetSize(), 1);
    EXPECT_EQ(germany.GetPendingDiplomaticActions().GetHeadData()->GetLastCommandDate(),
              GetCurrentGameState().GetDate());
}

TEST_F(CountryProposalsTest, AProposalOfTheAIGoesStaleThreeDaysAfterItWentOut)
{
    m_game.SetUp(5);
    CCurrentGameState& state = GetCurrentGameState();
    CCountry& germany = Country("GER");
    germany.AddPendingDiplomaticAction(Proposal("GER"));
    CDiplomaticAction* action = germany.GetPendingDiplomaticActions().GetHeadData();
    // The proposal is made older instead of letting the clock run: DailyUpdate is called directly,
    // so today stays the same. At 72 hours it must still be there, at 73 it must be gone.
    CKovDate sent = state.GetDate();
    sent.AddHours(-72);
    action->SetLastCommandDate(sent);
    germany.DailyUpdate(state);
    ASSERT_EQ(Pending(germany), std::vector<const CDiplomaticAction*>{action}) << "exactly three days old";
    sent.AddHours(-1);
    action->SetLastCommandDate(sent);
    germany.DailyUpdate(state);
    EXPECT_TRUE(germany.GetPendingDiplomaticActions().IsEmpty());
}

TEST_F(CountryProposalsTest, TheAIsListReplacesThePendingOnesInItsOrder)
{
    m_game.SetUp(5);
    CCountry& germany = Country("GER");
    for (int count = 0; count < 3; ++count)
        germany.AddPendingDiplomaticAction(Proposal("GER"));
    // Taken before the list is replaced, as the expected order is given by places in the old one:
    // the third, then the first, with the second dropped.
    const std::vector<const CDiplomaticAction*> before = Pending(germany);
    CList<CDiplomaticAction*> kept;
    kept.AddTail(germany.GetPendingDiplomaticActions().GetTail()->value);
    kept.AddTail(germany.GetPendingDiplomaticActions().GetHeadData());
    germany.SetPendingDiplomaticActions(kept);
    EXPECT_EQ(Pending(germany), (std::vector<const CDiplomaticAction*>{before[2], before[0]}));
    germany.SetPendingDiplomaticActions(CList<CDiplomaticAction*>());
    EXPECT_TRUE(germany.GetPendingDiplomaticActions().IsEmpty());
}

TEST_F(CountryProposalsTest, InATutorialTheAIAnswersEveryHourAndDoesNotWork)
{
    m_game.SetUp(5);
    CCurrentGameState& state = GetCurrentGameState();
    state.SetTutorial(true);
    CCountry& germany = Country("GER");
    germany.AddPendingDiplomaticAction(Proposal("GER"));
    germany.GetPendingDiplomaticActions().GetHeadData()->SetValue(true);
    germany.AddPendingDiplomaticAction(Proposal("GER"));
    // Read before the two hours run, so that an unchanged count afterwards shows the proposals
    // were answered without the AI doing its own work.
    const int updates = state.FindAI(germany.GetCountryTag().GetIndex())->GetUpdateCount();
    CKovDate next = state.GetDate();
    next.AddHours(2);
    ASSERT_TRUE(m_game.RunUntil(next));
    EXPECT_TRUE(germany.GetPendingDiplomaticActions().IsEmpty());
    EXPECT_EQ(state.FindAI(germany.GetCountryTag().GetIndex())->GetUpdateCount(), updates);
    // The flag sits in the current game state, not in the fixture, so the test puts it back.
    state.SetTutorial(false);
}

TEST_F(CountryProposalsTest, OnlyACountryWithLandGetsAnAIJob)
{
    m_game.SetUp(5);
    CCurrentGameState& state = GetCurrentGameState();
    CKovDate next = state.GetDate();
    next.AddHours(3);
    ASSERT_TRUE(m_game.RunUntil(next));
    int landless = 0;
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CKovAI* ai = state.FindAI(index);
        if (ai == nullptr)
            continue;
        const bool exists = state.GetCountryByIndex(index)->Exists();
        landless += exists ? 0 : 1;
        // Checks both directions: a country with land must have been updated, one without must
        // not.
        EXPECT_EQ(ai->GetUpdateCount() > 0, exists) << ai->GetTagLetters();
    }
    // Without a landless country that has an AI, the second half of the check above would have
    // tested nothing.
    EXPECT_GT(landless, 0);
}

} // namespace
