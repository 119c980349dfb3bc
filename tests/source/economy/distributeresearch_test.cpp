/*
 * Follows Germany's research queue through single days: the slider's share of leadership becomes
 * points, which are handed out from the front of the queue, at most one to a technology. Finishing
 * a level raises it in the country's status, applies its completion effect and may show a message.
 * What happens to the queue entry then depends on whether the technology has further levels and on
 * who controls the country. The tests fill the queue by key, run a day, and compare progress,
 * levels and the order left.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "morvanelib/tokens/id.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/researchannouncement.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "tests/source/economy/technologyworld.h"

namespace
{

// Takes thousandths: Raw(2600) is 2.6.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Hard technologies that a day's point cannot finish, and easy ones that
// one point finishes, with one level or more.
constexpr const char* kTechnologies =
    "hard1 = { difficulty = 20 }\nhard2 = { difficulty = 20 }\nhard3 = { difficulty = 20 }\n"
    "hard4 = { difficulty = 20 }\nhard5 = { difficulty = 20 }\n"
    "once = { difficulty = -10 on_completion = infantry_practical }\n"
    "repeat = { difficulty = -10 start_year = 1930 first_offset = 1930 additional_offset = 1 }\n";

class DistributeResearchTest : public CTechnologyCountryTest
{
protected:
    void SetUp() override
    {
        CTechnologyCountryTest::SetUp();
        SetUpCountry(kTechnologies);
        // Germany stands at index 1; the entry at index 0 is left null.
        GetCurrentGameState().SetCountries({nullptr, &Germany()});
        GetCurrentGameState().SetDate(CKovDate(1936, 6, 1));
        // At 100 % the amount passed to the daily update is also the number of points to hand out.
        Research().SetPercentage(CFixedPoint(100));
    }

    static CDistributionSetting& Research() { return *Germany().GetLeadershipDistributionAt(3); }
    static const CTechnology& Technology(const char* key) { return *GetTechnologyDataBase().GetTechnologyByName(key); }
    static void Queue(std::initializer_list<const char*> keys)
    {
        // The queue holds pointers to the database's technologies, so the keys must name entries
        // of the list above.
        for (const char* key : keys)
            Germany().GetResearchQueue().AddTail(&Technology(key));
    }
    static std::string QueueKeys()
    {
        std::string keys;
        // Each key is followed by a space, including the last, which is why the expected strings
        // end in one.
        for (auto* node = Germany().GetResearchQueue().GetHead(); node; node = node->next)
            keys += std::string(node->value->GetKey().GetString()) + " ";
        return keys;
    }
};

TEST_F(DistributeResearchTest, EachQueuedTechnologyGetsAtMostOnePointADayFrontToBack)
{
    Queue({"hard1", "hard2", "hard3", "hard4", "hard5"});
    // One point for each of the five queued technologies is all a day can use.
    EXPECT_EQ(Research().GetNeeded(), CFixedPoint(5));
    // 2.6 points go 1, 1 and 0.6 from the front; the last two get nothing, and the unfinished
    // technologies keep their places.
    Research().DailyUpdate(Raw(2600), false);
    const CFixedPoint expected[] = {CFixedPoint(1), CFixedPoint(1), Raw(600), CFixedPoint(), CFixedPoint()};
    const char* keys[] = {"hard1", "hard2", "hard3", "hard4", "hard5"};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(Germany().GetTechnologyStatus().GetProgress(Technology(keys[index])), expected[index]) << keys[index];
    EXPECT_EQ(QueueKeys(), "hard1 hard2 hard3 hard4 hard5 ");

    // 0 % of 100 is no points at all. With any real share of that amount hard4 would be reached,
    // so its progress shows the percentage is applied.
    Research().SetPercentage(CFixedPoint());
    Research().DailyUpdate(CFixedPoint(100), false);
    EXPECT_EQ(Germany().GetTechnologyStatus().GetProgress(Technology("hard4")), CFixedPoint());
}

TEST_F(DistributeResearchTest, AOneLevelTechnologyLeavesTheQueueAndARepeatingOneGoesLast)
{
    // The country must be the local player's for the completion messages counted below to be
    // shown.
    GetCurrentGameState().SetController(Germany().GetCountryTag(), CGameState::kLocalController);
    Queue({"once", "hard1", "repeat", "hard2"});
    CMessageHandler& messages = CMessageHandler::GetInstance();
    const int shown = messages.GetShownMessageCount();
    // Three points serve once, hard1 and repeat. The first is finished for good and leaves; repeat
    // has another level and moves behind hard2, which got nothing today.
    Research().DailyUpdate(CFixedPoint(3), false);
    EXPECT_EQ(QueueKeys(), "hard1 hard2 repeat ");
    EXPECT_EQ(Germany().GetTechnologyStatus().GetLevel(Technology("once")), 1);
    EXPECT_EQ(Germany().GetTechnologyStatus().GetLevel(Technology("repeat")), 1);
    EXPECT_EQ(Germany().GetAbility(*GetTechnologyDataBase().GetCategoryByName("infantry_practical")), CFixedPoint(1));
    // One message for each finished technology. They are completed in queue order, so the one for
    // repeat comes last.
    EXPECT_EQ(messages.GetShownMessageCount(), shown + 2);
    EXPECT_EQ(messages.GetLastMessageType(), CString("TECH_REPEAT"));
}

// The news names the level, the technology and the ruler; its effect ends
// on the experience gained, whose first colour end turns to the text's own.
TEST_F(DistributeResearchTest, TheAnnouncementNamesLevelTechnologyRulerAndExperience)
{
    Queue({"once"});
    Research().DailyUpdate(CFixedPoint(1), false);
    const CTechnology& once = Technology("once");
    const auto variables = GetResearchAnnouncementVariables(Germany(), once);
    const CString category = GetTechnologyDataBase().GetCategoryByName("infantry_practical")->GetName();
    // The order of the pairs matters, as whole lists are compared. In the effect the final b is a
    // separate literal because it is a hexadecimal digit and would otherwise be read as part of
    // the \xA7 escape.
    const std::vector<std::pair<CString, CString>> expected = {
        {"LEVEL", "1"},
        {"TYPE", once.GetName()},
        {"TITLE", Germany().GetRulerTitle()},
        {"EFFECT", once.GetEnablesText(1, nullptr) + "\n" + category + ": \xA7Y+1\xA7" "b"}};
    EXPECT_EQ(variables, expected);
}

// Every machine must agree on the queue: the computer's further level waits
// for its script, whichever machine runs that country's AI.
TEST_F(DistributeResearchTest, AComputerCountryDoesNotQueueAFurtherLevelAgain)
{
    // Compare the local player's case above, where the same technology goes back to the end of the
    // queue.
    GetCurrentGameState().SetAIController(Germany().GetCountryTag());
    Queue({"repeat", "hard1"});
    // Two points give one to each entry: repeat gains its level and leaves, while hard1 is far
    // from finished and stays.
    Research().DailyUpdate(CFixedPoint(2), false);
    EXPECT_EQ(QueueKeys(), "hard1 ");
    EXPECT_EQ(Germany().GetTechnologyStatus().GetLevel(Technology("repeat")), 1);
}

} // namespace
