/*
 * Checks the diplomatic actions and statuses as scripts see them: actions that a script creates
 * and fills in itself, and proposals that the game hands to a scoring function. The difference is
 * access: a script may change its own action, while calls of setters on a proposal find no
 * matching overload. No world is loaded; countries are bare tags told apart by index, and the
 * tests' own Tag and Status functions supply the arguments. ExpectError covers misuse, which must
 * be reported at the second line of the chunk.
 */
#include "source/ai/luadiplomacy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/debtaction.h"
#include "source/diplomacy/embargoaction.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/militaryaccessaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luascript.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The letters are the same for every tag made here, so the tests compare the index alone.
CCountryTag Tag(int index)
{
    return CCountryTag("XXX", index);
}

// A plain function bound to Lua cannot reach the fixture, so the fixture leaves the address of its
// status here. It is good only while that fixture lives, and each new one sets it again.
const CDiplomacyStatus* g_status = nullptr;

const CDiplomacyStatus& Status()
{
    return *g_status;
}

class LuaDiplomacyTest : public testing::Test
{
protected:
    // The members are already built when this body runs, so the script state and the address of
    // m_status can both be used.
    LuaDiplomacyTest()
    {
        luabind::module(m_script.Get())[(luabind::def("Tag", &Tag), luabind::def("Status", &Status))];
        g_status = &m_status;
    }

    std::string Run(const std::string& code) const { return m_script.Run(code); }

    // Runs the code and expects one error, reported at its second line.
    void ExpectError(const std::string& code, const char* text) const
    {
        // Callers write both lines themselves and put the failing statement on the second, after a
        // first line that must succeed.
        CLogRecorder log;
        EXPECT_EQ(Run(code), "error") << code;
        const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
        ASSERT_EQ(lines.size(), 1u) << code;
        EXPECT_THAT(lines[0], StartsWith("LUA Error: test.lua:2: ")) << code;
        EXPECT_THAT(lines[0], HasSubstr(text)) << code;
    }

    // The action as a scoring function sees it, in the global "proposal".
    void HandOver(const CDiplomaticAction& action) const
    {
        // The push leaves the proposal on top of the Lua stack, and lua_setglobal takes it off
        // again, so the stack stays balanced. A later call replaces the earlier proposal.
        PushScriptProposal(m_script.Get(), action);
        lua_setglobal(m_script.Get(), "proposal");
    }

    CScriptState m_script;
    // The target is the country with index 2, and nothing here starts a war.
    CDiplomacyStatus m_status{Tag(2)};
};

TEST_F(LuaDiplomacyTest, ANewActionProposesWithItsValueFlagSet)
{
    // Covers both ways to make an action, the constructor and the static Create. CCallAllyAction
    // alone takes a third tag, the country the ally is called against.
    const char* const constructions[] = {
        "CTradeAction(Tag(1), Tag(2))",          "CTradeAction.Create(Tag(1), Tag(2))",
        "CDeclareWarAction(Tag(1), Tag(2))",     "CDeclareWarAction.Create(Tag(1), Tag(2))",
        "CGuaranteeAction.Create(Tag(1), Tag(2))", "CInfluenceNation(Tag(1), Tag(2))",
        "CMilitaryAccessAction(Tag(1), Tag(2))", "CAllianceAction.Create(Tag(1), Tag(2))",
        "COfferMilitaryAccessAction(Tag(1), Tag(2))", "CCallAllyAction(Tag(1), Tag(2), Tag(3))",
        "CCallAllyAction.Create(Tag(1), Tag(2), Tag(3))", "CNapAction.Create(Tag(1), Tag(2))",
        "CInfluenceAllianceLeader(Tag(1), Tag(2))", "CEmbargoAction.Create(Tag(1), Tag(2))",
        "CFactionAction(Tag(1), Tag(2))",        "CPeaceAction(Tag(1), Tag(2))",
        "CSendExpeditionaryForceAction(Tag(1), Tag(2))", "CLicenceTechnologyAction(Tag(1), Tag(2))",
        "CDebtAction(Tag(1), Tag(2))",
    };
    for (const char* construction : constructions) {
        const std::string code = std::string("local a = ") + construction
                                 + " return tostring(a:GetType() == CDiplomaticAction.PROPOSE) .. ' ' .. "
                                   "tostring(a:GetValue())";
        EXPECT_EQ(Run(code), "string true true") << construction;
    }
    // Collects the actions made by the loop above, so their destruction in Lua is exercised too.
    // The state must still answer afterwards.
    EXPECT_EQ(Run("collectgarbage() return CDiplomaticAction.ACCEPT"), "number 2");
}

TEST_F(LuaDiplomacyTest, AnActionTowardsItsOwnCountryIsNotSelectable)
{
    EXPECT_EQ(Run("return CDeclareWarAction(Tag(1), Tag(1)):IsSelectable()"), "boolean false");
    EXPECT_EQ(Run("return CCallAllyAction(Tag(1), Tag(1), Tag(2)):IsSelectable()"), "boolean false");
    EXPECT_EQ(Run("return CAllianceAction(Tag(1), Tag(1)):IsSelectable()"), "boolean false");
}

TEST_F(LuaDiplomacyTest, ScriptsFillInTheirOwnActions)
{
    EXPECT_EQ(Run("local a = CCallAllyAction(Tag(1), Tag(2), Tag(3)) a:SetVersus(Tag(4))"
                  " return a:GetVersus():GetIndex()"),
              "number 4");
    EXPECT_EQ(Run("local a = CDebtAction(Tag(1), Tag(2)) a:SetValue(false) return a:GetValue()"), "boolean false");
    // The sign of the amount picks the side. A trade of 3 is read back as 3 for the second
    // country, and one of -3 as 3 for the first, so GetTrading gives a positive amount in both
    // cases.
    EXPECT_EQ(Run("local a = CTradeAction(Tag(1), Tag(2)) a:SetTrading(CFixedPoint(3), CGoodsPool._METAL_)"
                  " return a:GetTrading(CGoodsPool._METAL_, Tag(2))"),
              "userdata 3");
    EXPECT_EQ(Run("local a = CTradeAction(Tag(1), Tag(2)) a:SetTrading(CFixedPoint(-3), CGoodsPool._METAL_)"
                  " return a:GetTrading(CGoodsPool._METAL_, Tag(1))"),
              "userdata 3");
    EXPECT_EQ(Run("local a = CTradeAction(Tag(1), Tag(2)) return a:GetRoute():GetTo():GetIndex()"), "number 2");
    // An action without a unit or sub-unit chosen gives nil for it and does not fail, so scripts
    // can test for that.
    EXPECT_EQ(Run("return CSendExpeditionaryForceAction(Tag(1), Tag(2)):GetUnit()"), "nil nil");
    // A new action starts with the claim type SEND, whose value the next check fixes at 1.
    EXPECT_EQ(Run("return CSendExpeditionaryForceAction(Tag(1), Tag(2)):GetClaimType()"), "number 1");
    EXPECT_EQ(Run("return CSendExpeditionaryForceAction.SEND"), "number 1");
    EXPECT_EQ(Run("return CLicenceTechnologyAction(Tag(1), Tag(2)):GetSubunit()"), "nil nil");
}

TEST_F(LuaDiplomacyTest, AProposalHandedToAScoringFunctionIsReadOnly)
{
    // The action is const, and the binding keeps that: reading members work, but no setter fits a
    // const object, so luabind refuses the call before any of its code runs.
    const CCallAllyAction call(Tag(1), Tag(2), Tag(3), CKovDate());
    HandOver(call);
    EXPECT_EQ(Run("return proposal:GetVersus():GetIndex()"), "number 3");
    EXPECT_EQ(Run("return proposal:GetValue()"), "boolean true");
    ExpectError("local p = proposal\np:SetValue(false)", "No matching overload");
    ExpectError("local p = proposal\np:SetVersus(Tag(4))", "No matching overload");
    // Looks at the C++ object itself, to prove that the refused calls left no trace in it.
    EXPECT_TRUE(call.GetValue());
    EXPECT_EQ(call.GetVersus().GetIndex(), 3);

    const CTradeAction trade(Tag(1), Tag(2));
    HandOver(trade);
    // The same holds for a trade, including SetRoute with the proposal's own route, which would
    // change nothing even if it were let through.
    ExpectError("local p = proposal\np:SetTrading(CFixedPoint(1), 0)", "No matching overload");
    ExpectError("local p = proposal\np:SetRoute(p:GetRoute())", "No matching overload");
}

TEST_F(LuaDiplomacyTest, TwoCountriesAtPeaceHaveNoWar)
{
    // Without a war GetWar gives nil, so a script has to ask HasWar or test the result before
    // using it.
    EXPECT_EQ(Run("return Status():GetWar()"), "nil nil");
    EXPECT_EQ(Run("return Status():HasWar()"), "boolean false");
    EXPECT_EQ(Run("return Status():GetTarget():GetIndex()"), "number 2");
    EXPECT_EQ(Run("return Status():GetValue()"), "userdata 0");
}

TEST_F(LuaDiplomacyTest, GoodsOutsideTheTablesRaiseAnErrorAtTheScriptLine)
{
    // Covers both sides of the range, 7 and 9 above it and -1 below, through an action, its route
    // and the static GetCost. Each must raise an error and not read or write outside the goods
    // tables.
    ExpectError("local a = CTradeAction(Tag(1), Tag(2))\nreturn a:GetTrading(7, Tag(1))", "is no goods index");
    ExpectError("local a = CTradeAction(Tag(1), Tag(2))\nreturn a:GetRoute():GetTradedFromOf(-1)",
                "is no goods index");
    ExpectError("local a = CTradeAction(Tag(1), Tag(2))\na:SetTrading(CFixedPoint(1), 9)", "is no goods index");
    ExpectError("local amount = CFixedPoint(1)\nreturn CTradeRoute.GetCost(7, amount, Tag(1), Tag(2))",
                "is no goods index");
}

} // namespace
