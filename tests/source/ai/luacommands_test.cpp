/*
 * Checks the command objects that Lua scripts build and hand to their AI. The tests follow the
 * path of an order: building a command must leave the game as it was, bad arguments must raise a
 * Lua error at the script's line, and a command given to ai:Post takes effect when the next frame
 * runs. The fixture puts the globals in place, Run gives a chunk's result as text such as "boolean
 * true" or "error", and the C++ side then reads Germany's state directly. Globals set by one chunk
 * stay for the next, which lets a test build a command first and post it later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/economy/spypresence.h"
#include "source/economy/law.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luasamplegame.h"

namespace
{

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The sample world with Germany's tag as "ger", its AI as "ai", its
// capital's province id as "capital", a function shares(n) giving n shares
// of 20 and a function types(...) giving a list of the sub-unit types.
class LuaCommandsTest : public CLuaSampleGameTest
{
protected:
    // The base SetUp must come first, since the country lookup and the Lua state used here rest on
    // it. The fatal assertion leaves this function at once, and gtest then skips the test body, so
    // no test runs with a null m_germany.
    void SetUp() override
    {
        CLuaSampleGameTest::SetUp();
        m_germany = CCountryDataBase::GetTag("GER").GetCountry();
        ASSERT_NE(m_germany, nullptr);
        luabind::object globals = luabind::globals(m_state);
        globals["ger"] = m_germany->GetCountryTag();
        globals["ai"] = GetCurrentGameState().FindAI(m_germany->GetCountryTag().GetIndex());
        globals["capital"] = m_germany->GetCapitalLocation()->GetId();
        // Arrays count from 0, hence the loop to n - 1: shares(5) fills indexes 0 to 4 with 20
        // each. In types(...) ipairs stops at the first nil argument, so a test that wants a bad
        // entry passes an unknown key instead of nil.
        Run("function shares(n)\n"
            "  local values = CArrayFix(n)\n"
            "  for i = 0, n - 1 do values:SetAt(i, CFixedPoint(20)) end\n"
            "  return values\n"
            "end\n"
            "function types(...)\n"
            "  local list = SubUnitList()\n"
            "  for _, key in ipairs({...}) do SubUnitList.Append(list, CSubUnitDataBase.GetSubUnit(key)) end\n"
            "  return list\n"
            "end");
    }

    // Gives the values by copy, production sliders first and leadership sliders after them, so a
    // result taken earlier can be compared with a later one.
    std::vector<CFixedPoint> Sliders() const
    {
        std::vector<CFixedPoint> sliders;
        for (int index = 0; index < CCountry::kProductionSliderCount; ++index)
            sliders.push_back(m_germany->GetProductionSlider(index));
        for (int index = 0; index < CCountry::kLeadershipSliderCount; ++index)
            sliders.push_back(m_germany->GetLeadershipSlider(index));
        return sliders;
    }

    int QueueSize() const { return m_germany->GetProductionQueue().GetSize(); }

    CCountry* m_germany = nullptr;
};

TEST_F(LuaCommandsTest, CommandsNeverPostedChangeNothing)
{
    const std::vector<CFixedPoint> before = Sliders();
    // The group and the law go to Lua as pointers to the game's own objects, so the script and the
    // C++ command below work on the same law.
    const CLawGroup* group = GetLawDataBase().GetLawGroupAt(0);
    ASSERT_NE(group, nullptr);
    luabind::globals(m_state)["group"] = group;
    const CLaw* law = m_germany->GetLaw(*group);
    luabind::globals(m_state)["law"] = law;
    EXPECT_EQ(Run("local a = CChangeInvestmentCommand(ger, shares(5))\n"
                  "local b = CChangeLeadershipCommand(ger, shares(4))\n"
                  "return a:IsValid() and b:IsValid()"),
              "boolean true");
    // Whether changing to the law already in force is valid is left to the game: the C++ command
    // made from the same arguments supplies the expected answer, and the script must only agree
    // with it.
    CChangeLawCommand sameLaw(m_germany->GetCountryTag(), *law, *group);
    EXPECT_EQ(Run("return CChangeLawCommand(ger, law, group):IsValid()"),
              std::string("boolean ") + (sameLaw.IsValid() ? "true" : "false"));
    // The validity is read before the clone is dropped. Setting copy to nil and collecting at once
    // makes Lua destroy the clone inside this chunk, so a mistake in who owns it would show up
    // here.
    EXPECT_EQ(Run("local copy = CChangeInvestmentCommand(ger, shares(5)):Clone(CString('copy'))\n"
                  "local valid = copy:IsValid()\n"
                  "copy = nil collectgarbage() return valid"),
              "boolean true");
    EXPECT_EQ(Sliders(), before);
    EXPECT_EQ(m_germany->GetLaw(*group), law);
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

TEST_F(LuaCommandsTest, ConstructorsRefuseShortSharesEmptyListsRunsTheGameNeverQueuesAndNil)
{
    luabind::globals(m_state)["group"] = GetLawDataBase().GetLawGroupAt(0);
    struct Case
    {
        std::string code;
        std::string message;
    };
    // The cases with "No matching overload" are refused by luabind while it matches argument
    // types; the others carry the message for a value of the right type but a wrong size or range.
    // For runs, 0 and 1001 lie just outside the allowed 1 to 1000.
    const Case cases[] = {
        {"CChangeInvestmentCommand(ger, shares(4))", "the shares need 5 values, not 4"},
        {"CChangeLeadershipCommand(ger, shares(3))", "the shares need 4 values, not 3"},
        {"CChangeInvestmentCommand(nil, shares(5))", "No matching overload"},
        {"CChangeLeadershipCommand(ger, nil)", "No matching overload"},
        {"CChangeLawCommand(ger, nil, group)", "No matching overload"},
        {"CChangeInvestmentCommand(ger, shares(5)):Clone(nil)", "No matching overload"},
        {"CConstructUnitCommand(ger, SubUnitList(), capital, 1, false, CNullTag(), CID())",
         "a unit needs at least one sub-unit type"},
        {"CConstructUnitCommand(ger, types('infantry_brigade', 'no_such_type'), capital, 1, false, CNullTag(), CID())",
         "nil stands among the sub-unit types"},
        {"CConstructUnitCommand(ger, types('infantry_brigade'), capital, 0, false, CNullTag(), CID())",
         "0 is no run of 1 to 1000"},
        {"CConstructConvoyCommand(ger, false, 1001)", "1001 is no run of 1 to 1000"},
        {"CConstructBuildingCommand(ger, CBuildingDataBase.GetBuilding('industry'), capital, -1)",
         "-1 is no run of 1 to 1000"},
        {"CConstructBuildingCommand(ger, nil, capital, 1)", "No matching overload"},
        {"CConstructUnitCommand(ger, nil, capital, 1, false, CNullTag(), CID())", "No matching overload"},
        {"CCancelUnitConstructionCommand(ger, nil)", "No matching overload"},
        {"CStartResearchCommand(ger, nil)", "No matching overload"},
        {"CChangeSpyPriority(ger, nil, 1)", "No matching overload"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps the count at one error, whatever the cases before it
        // logged.
        CLogRecorder log;
        EXPECT_EQ(Run("local x = 0\nreturn " + c.code), "error") << c.code;
        ASSERT_EQ(log.GetLines(LOG_ERROR).size(), 1u) << c.code;
        EXPECT_THAT(log.GetLines(LOG_ERROR)[0], StartsWith("LUA Error: test.lua:2: ")) << c.code;
        EXPECT_THAT(log.GetLines(LOG_ERROR)[0], HasSubstr(c.message)) << c.code;
    }
}

TEST_F(LuaCommandsTest, ProductionOrdersQueueOnlyOncePosted)
{
    // The three names are globals on purpose: a local would be gone when this chunk ends, and the
    // later chunk posts these same objects.
    Run("unit = CConstructUnitCommand(ger, types('infantry_brigade', 'artillery_brigade'), capital, 2, false,"
        " CNullTag(), CID())\n"
        "building = CConstructBuildingCommand(ger, CBuildingDataBase.GetBuilding('industry'), capital, 1)\n"
        "convoy = CConstructConvoyCommand(ger, true, 3)");
    EXPECT_EQ(Run("return unit:IsValid() and building:IsValid() and convoy:IsValid()"), "boolean true");
    const int before = QueueSize();
    // A whole frame runs with the commands built but not posted, which shows that building alone
    // puts nothing in line for execution.
    m_game.RunFrame();
    EXPECT_EQ(QueueSize(), before) << "built, never posted";

    // The building joins the industry queued in the capital already.
    Run("ai:Post(unit) ai:Post(building) ai:Post(convoy)");
    m_game.RunFrame();
    // Three orders give two new entries, one for the unit and one for the convoy. Their runs of 2
    // and 3 do not multiply the entries.
    EXPECT_EQ(QueueSize(), before + 2);
    EXPECT_EQ(Run("return CCancelUnitConstructionCommand(ger, CID()):IsValid()"), "boolean false");
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// A script's research, espionage and mobilisation orders run once its AI
// posts them; a liberation is the liberator's, so only its AI posts one.
TEST_F(LuaCommandsTest, ResearchSpyAndMobilisationOrdersRunAndALiberationIsTheLiberators)
{
    // GetTechnologies() gives an iterator, and the second pair of parentheses calls it once, so
    // the order researches the first technology it yields.
    const std::string orders[] = {
        "CStartResearchCommand(ger, CTechnologyDataBase.GetTechnologies()())",
        "CChangeSpyPriority(ger, CCountryDataBase.GetTag('FRA'), 3)",
        "CChangeSpyMission(ger, CCountryDataBase.GetTag('FRA'), SpyMission.SPYMISSION_TECH)",
        "CToggleMobilizationCommand(ger, true)",
    };
    for (const std::string& order : orders)
        EXPECT_EQ(Run("return ai:Post(" + order + ")"), "boolean true") << order;
    m_game.RunFrame();
    // This is an absolute count, not a difference, so it relies on the sample world giving Germany
    // no research of its own.
    EXPECT_EQ(m_germany->GetResearchQueue().GetSize(), 1);
    EXPECT_TRUE(m_germany->IsMobilized());
    const CSpyPresence* spies = m_germany->GetSpyPresence(CCountryDataBase::GetTag("FRA"));
    EXPECT_EQ(spies->GetPriority(), 3);
    EXPECT_EQ(spies->GetMission(), SPYMISSION_TECH);
    // pcall turns the error into a false result, so nothing reaches the error log checked at the
    // end. The outer parentheses cut its two results, false and the message, down to the first.
    EXPECT_EQ(Run("return (pcall(function() ai:Post(CLiberateCountryCommand(ger, CCountryDataBase.GetTag('AUS'))) end))"),
              "boolean false");
    EXPECT_EQ(Run("return CLiberateCountryCommand(CCountryDataBase.GetTag('AUS'), ger):IsValid()"), "boolean false");
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

} // namespace
