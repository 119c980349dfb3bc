/*
 * Runs plan-activation commands on a German corps and looks at the agent that the country's AI
 * keeps for it. The third constructor argument marks a command as the player's. With it, Execute
 * creates or removes the agent as well as switching the plan, and the mark is written out with the
 * command.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/ai/aiunit.h"
#include "source/units/plancommands.h"
#include "tests/source/ai/germanaisample.h"
#include "tests/source/common/tokentext.h"

namespace
{

using PlayerAutomationTest = CGermanAISampleTest;

TEST_F(PlayerAutomationTest, OnlyThePlayersSwitchMakesOrRemovesTheUnitsAgentOnTheMachineOfTheCountrysAI)
{
    CUnit& corps = *FindUnit(*m_germany, "XIX. Armeekorps");
    ASSERT_EQ(corps.GetAIUnit(), nullptr);
    CActivateUnitPlanCommand(corps, true).Execute();
    EXPECT_EQ(corps.GetAIUnit(), nullptr) << "the AI's own switch";

    CActivateUnitPlanCommand(corps, true, true).Execute();
    CAIAgent* agent = corps.GetAIUnit();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(corps.GetPlan().IsActive());
    CActivateUnitPlanCommand(corps, true, true).Execute();
    EXPECT_EQ(corps.GetAIUnit(), agent) << "one agent";

    CActivateUnitPlanCommand(corps, false, true).Execute();
    EXPECT_EQ(corps.GetAIUnit(), nullptr);
    EXPECT_FALSE(corps.GetPlan().IsActive());

    // With the country's AI detached, the same player command that made an agent above makes none.
    // The pointer is put back at the end because the fixture still holds m_ai.
    m_germany->SetAI(nullptr);
    CActivateUnitPlanCommand(corps, true, true).Execute();
    EXPECT_EQ(corps.GetAIUnit(), nullptr) << "no AI of the country on this machine";
    m_germany->SetAI(m_ai);
}

TEST_F(PlayerAutomationTest, ThePlayersMarkTravelsWithTheCommand)
{
    CUnit& corps = *FindUnit(*m_germany, "XIX. Armeekorps");
    CActivateUnitPlanCommand byPlayer(corps, true, true);
    CActivateUnitPlanCommand byAI(corps, true);
    EXPECT_NE(WriteToText(byPlayer).find("player"), std::string::npos);
    EXPECT_EQ(WriteToText(byAI).find("player"), std::string::npos);
}

} // namespace
