/*
 * Checks when a country's AI runs its jobs, which ministers it keeps, which commands it may post
 * and how it orders its production requests. The fixture builds a world of 24 countries with one
 * province each and makes an idler with an offline session current. Tests build an AI for one
 * country, set the hour through JobsAt and compare the jobs of that update. The first successful
 * update only sets the AI up, so tests of the daily jobs spend one update on that first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/net/session.h"
#include "source/ai/kovai.h"
#include "source/ai/ministers.h"
#include "source/app/kovidler.h"
#include "source/economy/convoycommands.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/testworld.h"

namespace
{

std::vector<const char*> ManyTags()
{
    // Static because the returned pointers point into these strings, which must outlive the call.
    // Country index 1 gets C11 and index 24 gets C34, which is why tests pair a tag such as C15
    // with index 5.
    static std::vector<std::string> letters;
    std::vector<const char*> tags;
    for (int index = 1; index <= 24; ++index)
        letters.push_back("C" + std::to_string(10 + index));
    // Pointers are taken in a second loop, once the vector has stopped growing, since growth can
    // move the characters of short strings.
    for (const std::string& tag : letters)
        tags.push_back(tag.c_str());
    return tags;
}

class KovAITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.Install(m_state);
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
        for (int index = 1; index <= m_world.GetCountryCount(); ++index) {
            m_world.GetCountry(index).AddOwnedProvince(index);
            // An AI whose theatres are dirty runs no jobs at all, so the flag is cleared for every
            // country.
            m_world.GetCountry(index).GetStrategy().SetTheatresDirty(false);
        }
    }
    void TearDown() override
    {
        SetCurrentIdler(nullptr);
        CCurrentGameState::DestroyInstance();
    }

    // The jobs of the update at the hour, after the first update's set-up.
    std::vector<std::string> JobsAt(CKovAI& ai, int hour)
    {
        // Only the hour changes between calls; the day stays the same.
        m_state.SetDate(CKovDate(1936, 1, 2, hour));
        ai.Update();
        // A copy, so that a later update does not change a list the test still holds.
        return {ai.GetJobCalls().begin(), ai.GetJobCalls().end()};
    }

    static bool Has(const std::vector<std::string>& jobs, const char* job)
    {
        return std::find(jobs.begin(), jobs.end(), job) != jobs.end();
    }

    CTestWorld m_world{24, ManyTags()};
    CCurrentGameState& m_state = GetCurrentGameState();
    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;
};

TEST_F(KovAITest, TheHeavyJobsRunAtThreeHoursSetByTheCountryIndex)
{
    // The hours are the index, then 8 and 16 hours later, modulo 24: index 20 gives 20, 28 - 24 =
    // 4 and 36 - 24 = 12. The second case covers that wrap past midnight.
    struct Case
    {
        int index;
        int hourA;
        int hourB;
        int hourC;
    };
    for (const Case& test : {Case{5, 5, 13, 21}, Case{20, 20, 4, 12}}) {
        CKovAI ai(m_world.GetCountry(test.index).GetCountryTag().GetLetters(), test.index);
        EXPECT_EQ(JobsAt(ai, 0), std::vector<std::string>({CKovAI::kJobRefreshDestinations, CKovAI::kJobInitialSetUp}));
        const std::vector<std::string> a = JobsAt(ai, test.hourA);
        for (const char* job : {CKovAI::kJobTargetAssignment, CKovAI::kJobDivisionBalancing, CKovAI::kJobTargetAreas,
                                CKovAI::kJobObjectives})
            EXPECT_TRUE(Has(a, job)) << test.index << " " << job;
        const std::vector<std::string> b = JobsAt(ai, test.hourB);
        for (const char* job : {CKovAI::kJobTransports, CKovAI::kJobDeployment, CKovAI::kJobLeaderAssignment,
                                CKovAI::kJobSubUnitRequests})
            EXPECT_TRUE(Has(b, job)) << test.index << " " << job;
        // The third hour must come after the second here, because promotion is expected only once
        // leaders have been assigned.
        const std::vector<std::string> c = JobsAt(ai, test.hourC);
        for (const char* job : {CKovAI::kJobStrandedArmies, CKovAI::kJobFleets, CKovAI::kJobUnitAllocation})
            EXPECT_TRUE(Has(c, job)) << test.index << " " << job;
        EXPECT_TRUE(Has(c, CKovAI::kJobLeaderPromotion)) << "leaders were assigned at the second hour";
        // The hour after the first one is none of the three, so just the hourly jobs remain; the
        // exact list also proves that no heavy job slips in.
        EXPECT_EQ(JobsAt(ai, (test.hourA + 1) % 24),
                  std::vector<std::string>({CKovAI::kJobRefreshDestinations, CKovAI::kJobCreateTheatreAgents,
                                            CKovAI::kJobPrepareTheatreAgents, CKovAI::kJobStances}));
    }
}

TEST_F(KovAITest, AnAIWaitsForItsTheatresAndACountryWithoutLand)
{
    CKovAI ai("C15", 5);
    CCountry& country = m_world.GetCountry(5);
    // Hour 5 is a heavy hour for index 5, yet dirty theatres hold back even the refresh of
    // destinations.
    country.GetStrategy().SetTheatresDirty(true);
    EXPECT_TRUE(JobsAt(ai, 5).empty());
    country.GetStrategy().SetTheatresDirty(false);
    // This was the country's only province. Without land the AI refreshes destinations but does
    // not go on to its set-up.
    country.RemoveOwnedProvince(5);
    EXPECT_EQ(JobsAt(ai, 5), std::vector<std::string>{CKovAI::kJobRefreshDestinations});
}

TEST_F(KovAITest, TheLocalPlayerHasOnlyTheMinistersItAutomates)
{
    const CCountryTag& player = m_world.GetCountry(3).GetCountryTag();
    m_state.SetPlayerCountry(player);
    CKovAI own(player.GetLetters(), 3);
    EXPECT_TRUE(own.GetMinisters().IsEmpty());

    // Flag 2 stands for research: with it set, the tech minister is the only one the player's AI
    // gets.
    m_state.GetLocalPlayer().SetAutomationFlag(2, 1);
    own.ApplyAutomationFlags();
    ASSERT_EQ(own.GetMinisters().GetSize(), 1);
    ASSERT_NE(own.GetTechMinister(), nullptr);
    EXPECT_TRUE(own.GetTechMinister()->IsActive());
    // The first countdown, 1 to 3 hours, is drawn at the first update; run
    // out at once, it ticks and draws the next, 10 to 26 hours.
    const uint32_t draws = m_state.GetAIRandom().GetCount();
    own.GetTechMinister()->Update();
    const uint32_t drawn = m_state.GetAIRandom().GetCount() - draws;
    const int countdown = own.GetTechMinister()->GetCountdown();
    // Either outcome is valid, as the first draw is random: a 3 ticks down to 2 with one draw
    // made, while a 1 runs out and causes a second draw, of 10 to 26.
    EXPECT_TRUE((drawn == 1 && countdown >= 1 && countdown <= 2) || (drawn == 2 && countdown >= 10 && countdown <= 26))
        << drawn << " draws, countdown " << countdown;

    // A computer country ignores the player's flags.
    CKovAI computer("C14", 4);
    EXPECT_EQ(computer.GetMinisters().GetSize(), 5);

    m_state.GetLocalPlayer().SetAutomationFlag(2, 0);
    own.ApplyAutomationFlags();
    EXPECT_TRUE(own.GetMinisters().IsEmpty());
    EXPECT_EQ(own.GetTechMinister(), nullptr);

    // The player's AI runs the target job at phase A and the requests at B only.
    EXPECT_EQ(JobsAt(own, 0), std::vector<std::string>({CKovAI::kJobRefreshDestinations, CKovAI::kJobInitialSetUp}));
    EXPECT_FALSE(own.IsComputerControlled());
    // Index 3 has its heavy hours at 3, 11 and 19; the last brings the player's AI nothing beyond
    // the refresh.
    EXPECT_EQ(JobsAt(own, 3), std::vector<std::string>({CKovAI::kJobRefreshDestinations, CKovAI::kJobTargetAssignment}));
    EXPECT_EQ(JobsAt(own, 11), std::vector<std::string>({CKovAI::kJobRefreshDestinations, CKovAI::kJobSubUnitRequests}));
    EXPECT_EQ(JobsAt(own, 19), std::vector<std::string>{CKovAI::kJobRefreshDestinations});
}

TEST_F(KovAITest, TheMinistersFollowWhoLeadsTheCountryEveryHour)
{
    const CCountryTag tag = m_world.GetCountry(3).GetCountryTag();
    CKovAI ai(tag.GetLetters(), 3);
    ASSERT_EQ(ai.GetMinisters().GetSize(), 5);

    // The local player takes the country with research automated.
    m_state.GetLocalPlayer().SetAutomationFlag(2, 1);
    m_state.SetController(tag, CGameState::kLocalController);
    // The update itself brings the ministers in line with the new controller, so JobsAt is called
    // for that effect and its list is ignored.
    JobsAt(ai, 0);
    EXPECT_EQ(ai.GetMinisters().GetSize(), 1);
    EXPECT_NE(ai.GetTechMinister(), nullptr);
    EXPECT_EQ(ai.GetForeignMinister(), nullptr);
    EXPECT_FALSE(ai.IsComputerControlled());

    // The player moves on and another machine's player takes the country.
    m_state.SetController(m_world.GetCountry(4).GetCountryTag(), CGameState::kLocalController);
    m_state.SetController(tag, CGameState::kRemoteController);
    JobsAt(ai, 1);
    EXPECT_TRUE(ai.GetMinisters().IsEmpty());
    EXPECT_FALSE(ai.IsComputerControlled());

    m_state.SetController(tag, CGameState::kAIController);
    JobsAt(ai, 2);
    EXPECT_EQ(ai.GetMinisters().GetSize(), 5);
    EXPECT_TRUE(ai.IsComputerControlled());
    for (const auto* node = ai.GetMinisters().GetHead(); node; node = node->next)
        EXPECT_TRUE(node->value->IsActive());

    // A machine that does not run the clock runs no computer country.
    m_idler.SetSession(nullptr);
    // The controller is still the AI; only the idler's missing session makes the ministers go.
    JobsAt(ai, 3);
    EXPECT_TRUE(ai.GetMinisters().IsEmpty());
}

TEST_F(KovAITest, AnAIPostsOnlyForItsOwnCountry)
{
    CKovAI ai("C13", 3);
    EXPECT_TRUE(ai.Post(CToggleAutoSupplyConvoysCommand(m_world.GetCountry(3).GetCountryTag())));
    EXPECT_FALSE(ai.Post(CToggleAutoSupplyConvoysCommand(m_world.GetCountry(4).GetCountryTag())))
        << "another computer country's, which the host may send";
    EXPECT_FALSE(ai.Post(CPauseGame(CString("C13"), true, false))) << "one that acts for no country";
}

TEST_F(KovAITest, RequestsStayInFallingPriority)
{
    CKovAI ai("C11", 1);
    // Made-up addresses that serve as distinct identities; they must never be dereferenced, so the
    // queue may only store and compare them.
    const auto* first = reinterpret_cast<const CSubUnitDefinition*>(1);
    const auto* second = reinterpret_cast<const CSubUnitDefinition*>(2);
    const auto* third = reinterpret_cast<const CSubUnitDefinition*>(3);
    ai.RequestSubUnit(first, 5);
    ai.RequestSubUnit(second, 5);
    ai.RequestSubUnit(third, 9);
    std::vector<const CSubUnitDefinition*> order;
    for (const auto* node = ai.GetReqProdQueue().GetHead(); node; node = node->next)
        order.push_back(node->value.unit);
    // The 9 overtakes both 5s, and a request of equal priority goes behind those already queued,
    // which keeps first before second.
    EXPECT_EQ(order, (std::vector<const CSubUnitDefinition*>{third, first, second}));
}

} // namespace
