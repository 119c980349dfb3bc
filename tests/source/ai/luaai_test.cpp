/*
 * Tests what Lua scripts can see and do through a country's AI, its strategy and its minister.
 * Code handed to Run gives back one text of type and value, such as "number 3", which the tests
 * compare. Calls that change something only post a command, so a test has to run a frame, or
 * update its own session, before the change can be seen. Bad arguments must end in a Lua error,
 * while a war plan on the null tag is quietly passed over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/ai/ministers.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/ai/germanaisample.h"

namespace
{

// The sample world with Germany's AI as "ai", its strategy as "strategy",
// its foreign minister as "minister", the tags "ger" and "fra", and a
// function shares(n) giving n shares of 20.
class LuaAITest : public CGermanAISampleTest
{
protected:
    void SetUp() override
    {
        CGermanAISampleTest::SetUp();
        luabind::object globals = luabind::globals(m_state);
        globals["ai"] = m_ai;
        globals["strategy"] = &m_germany->GetStrategy();
        globals["minister"] = m_ai->GetForeignMinister();
        globals["ger"] = m_germany->GetCountryTag();
        globals["fra"] = CCountryDataBase::GetTag("FRA");
        // The function counts from 0 to n - 1, as the array does, unlike a Lua table. It is
        // defined once here because the investment and leadership commands in the tests need such
        // arrays.
        Run("function shares(n)\n"
            "  local values = CArrayFix(n)\n"
            "  for i = 0, n - 1 do values:SetAt(i, CFixedPoint(20)) end\n"
            "  return values\n"
            "end");
    }

    // Runs the code in one frame of the game, which executes what it posted.
    std::string RunAndExecute(const std::string& code)
    {
        // The code runs before the frame does, so the result is what the script saw before its own
        // commands took effect.
        const std::string result = Run(code);
        m_game.RunFrame();
        return result;
    }
};

TEST_F(LuaAITest, TheStrategyAnswersScriptsAndCountsWantedSubUnits)
{
    struct Case
    {
        const char* code;
        const char* result;
    };
    // 34 checks two constants at once, 3 for the diplomat and 4 for the balanced personality. A
    // war score of -1 means that no war is prepared. The last case adds 3 and 2.9 and finds 5 more
    // than before: the fraction is dropped, not rounded up.
    const Case cases[] = {
        {"return strategy:GetCountryTag()", "userdata GER"},
        {"return strategy:GetCountry():GetCountryTag()", "userdata GER"},
        {"return CAIStrategy._AI_UNDEFINED_ + CAIStrategy._AI_MILITARIST_ + CAIStrategy._AI_INDUSTRIALIST_",
         "number 3"},
        {"return CAIStrategy._AI_DIPLOMAT_ * 10 + CAIStrategy._AI_BALANCED_", "number 34"},
        {"return strategy:GetWarScoreWith(fra)", "number -1"},
        {"return strategy:GetWarTarget(fra)", "nil nil"},
        {"return strategy:GetWarTargets()", "nil nil"},
        {"return strategy:IsPreparingWarWith(fra)", "boolean false"},
        {"local n = 0 for theatre in strategy:GetTheatres() do n = n + 1 end return n", "number 0"},
        {"local infantry = CSubUnitDataBase.GetSubUnit('infantry_brigade')\n"
         "local before = strategy:GetWantedSubUnits(infantry)\n"
         "strategy:AddSubUnit(infantry, 3) strategy:AddSubUnit(infantry, 2.9)\n"
         "return strategy:GetWantedSubUnits(infantry) - before",
         "number 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
    const CAIStrategy& strategy = m_germany->GetStrategy();
    // France borders Germany, so the start gives it a threat.
    const int threat = strategy.GetThreat(CCountryDataBase::GetTag("FRA"));
    EXPECT_GT(threat, 0);
    // The null tag has to add 0, or the sum would miss the threat read in C++.
    EXPECT_EQ(Run("return strategy:GetThreat(fra) + strategy:GetAntagonism(CNullTag())"),
              "number " + std::to_string(threat));
    EXPECT_EQ(Run("return strategy:GetPersonality()"), "number " + std::to_string(strategy.GetPersonality()));
    EXPECT_EQ(Run("return strategy:IsBalanced()"), std::string("boolean ") + (strategy.IsBalanced() ? "true" : "false"));
}

TEST_F(LuaAITest, PreparedWarsChangeOnlyWhenTheirCommandRuns)
{
    const CCountryTag france = CCountryDataBase::GetTag("FRA");
    const CAIStrategy& strategy = m_germany->GetStrategy();
    ASSERT_FALSE(strategy.IsPreparingWarWith(france));

    // The script asks in the same run in which it posts the plan, so it still gets false; the
    // frame after it makes the plan count.
    EXPECT_EQ(Run("strategy:PrepareWar(fra, 12.5) return strategy:IsPreparingWarWith(fra)"), "boolean false");
    m_game.RunFrame();
    // 12.5 and 40 are exact as floats, so plain equality holds here.
    EXPECT_EQ(strategy.GetWarScoreWith(france), 12.5f);
    EXPECT_EQ(Run("return strategy:GetWarScoreWith(fra)"), "number 12.5");

    RunAndExecute("strategy:PrepareWar(fra, 40)");
    EXPECT_EQ(strategy.GetWarScoreWith(france), 40.0f);
    // The second plan replaced the score of the first, 12.5 by 40, and France is still the one
    // target.
    EXPECT_EQ(strategy.GetWarTargets().GetSize(), 1);

    const int targets = strategy.GetWarTargets().GetSize();
    RunAndExecute("strategy:PrepareWar(CNullTag(), 70)");
    EXPECT_EQ(strategy.GetWarTargets().GetSize(), targets);

    RunAndExecute("strategy:CancelPrepareWar(fra)");
    EXPECT_FALSE(strategy.IsPreparingWarWith(france));
    EXPECT_EQ(Run("return strategy:GetWarScoreWith(fra)"), "number -1");
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

TEST_F(LuaAITest, BadWarPlansAreLuaErrors)
{
    struct Case
    {
        const char* code;
        const char* error;
    };
    // The scores fail in the call itself, 0/0 as no number and 1e12 as too large. A nil fails
    // earlier, when luabind finds no overload that takes it.
    const Case cases[] = {
        {"strategy:PrepareWar(fra, 0/0)", "is no war score"},
        {"strategy:PrepareWar(fra, 1e12)", "is no war score"},
        {"strategy:PrepareWar(fra, nil)", "No matching overload"},
        {"strategy:PrepareWarDecision(nil, 5, nil)", "No matching overload"},
        {"strategy:AddSubUnit(nil, 1)", "No matching overload"},
    };
    for (const Case& c : cases)
        ExpectError(c.code, c.error);
}

TEST_F(LuaAITest, AnAIPostsCopiesForItsOwnCountryOnlyAndNoWarPlanOnTheNullTag)
{
    ExpectError("ai:Post(CChangeInvestmentCommand(fra, shares(5)))", "the AI of GER acts not for FRA");
    ExpectError("ai:Post(nil)", "nil passed for a command");
    ExpectError("ai:PostAction(CDeclareWarAction(fra, ger))", "the AI of GER acts not for FRA");

    // A script sees whether its post went out: without a session it cannot.
    CKovIdler idler;
    // This idler has no session yet, so a post has nowhere to go and returns false instead of
    // raising an error.
    SetCurrentIdler(&idler);
    EXPECT_EQ(Run("return ai:Post(CChangeInvestmentCommand(ger, shares(5)))"), "boolean false");

    // The posts go to a session of their own, which numbers what it runs.
    CSession session{OfflineSessionParameters("SESSION")};
    idler.SetSession(&session);
    // Posting only queues a command; Update runs it and gives it the next number. The difference
    // between the last numbers before and after is thus the count of commands that went out.
    const auto postedBy = [&](const std::string& code) {
        const int before = session.GetLastIdentity();
        Run(code);
        session.Update();
        return session.GetLastIdentity() - before;
    };
    EXPECT_EQ(postedBy("assert(ai:Post(CChangeInvestmentCommand(ger, shares(5))) == true)"), 1);
    // One command object is posted twice and counts twice, since a post sends a copy and leaves
    // the script's object usable. The clone makes the third.
    EXPECT_EQ(postedBy("local command = CChangeLeadershipCommand(ger, shares(4))\n"
                       "ai:Post(command) ai:Post(command) ai:Post(command:Clone(CString('')))"),
              3);
    EXPECT_EQ(postedBy("strategy:PrepareWar(fra, 40)"), 1);
    EXPECT_EQ(postedBy("strategy:PrepareWar(CNullTag(), 70) strategy:PrepareWarDecision(CNullTag(), 70, nil)"), 0);
    // The game has to be the current idler again before the local one goes out of scope.
    SetCurrentIdler(&m_game);
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

TEST_F(LuaAITest, TheRequestQueueWalksInTheAIsOrderAndAMinisterIsAnAgent)
{
    // The requests go in as 5, 1, 3 and come out as 5, 3, 1: the queue is walked from the highest
    // priority down, whatever the order of asking.
    EXPECT_EQ(Run("local infantry = CSubUnitDataBase.GetSubUnit('infantry_brigade')\n"
                  "for _, priority in ipairs({5, 1, 3}) do ai:RequestSubUnit(infantry, priority) end\n"
                  "local text = ''\n"
                  "for entry in ai:GetReqProdQueueIter() do\n"
                  "  text = text .. entry.nPrio .. entry.pUnit:GetKey():GetCharPtr() .. ' '\n"
                  "end\n"
                  "return text"),
              "string 5infantry_brigade 3infantry_brigade 1infantry_brigade ");
    EXPECT_EQ(Run("return minister:GetCountryTag()"), "userdata GER");
    EXPECT_EQ(Run("return minister:GetOwnerAI():GetCountry():GetCountryTag()"), "userdata GER");
    EXPECT_EQ(Run("return minister:WantTicks()"), "boolean true");
}

} // namespace
