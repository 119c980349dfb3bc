#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/economy/law.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luasamplegame.h"

namespace
{

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The sample world with Germany's tag as "ger" and a function shares(n)
// giving n shares of 20.
class LuaCommandsTest : public CLuaSampleGameTest
{
protected:
    void SetUp() override
    {
        CLuaSampleGameTest::SetUp();
        m_germany = CCountryDataBase::GetTag("GER").GetCountry();
        ASSERT_NE(m_germany, nullptr);
        luabind::globals(m_state)["ger"] = m_germany->GetCountryTag();
        Run("function shares(n)\n"
            "  local values = CArrayFix(n)\n"
            "  for i = 0, n - 1 do values:SetAt(i, CFixedPoint(20)) end\n"
            "  return values\n"
            "end");
    }

    std::vector<CFixedPoint> Sliders() const
    {
        std::vector<CFixedPoint> sliders;
        for (int index = 0; index < CCountry::kProductionSliderCount; ++index)
            sliders.push_back(m_germany->GetProductionSlider(index));
        for (int index = 0; index < CCountry::kLeadershipSliderCount; ++index)
            sliders.push_back(m_germany->GetLeadershipSlider(index));
        return sliders;
    }

    CCountry* m_germany = nullptr;
};

TEST_F(LuaCommandsTest, CommandsNeverPostedChangeNothing)
{
    const std::vector<CFixedPoint> before = Sliders();
    const CLawGroup* group = GetLawDataBase().GetLawGroupAt(0);
    ASSERT_NE(group, nullptr);
    luabind::globals(m_state)["group"] = group;
    const CLaw* law = m_germany->GetLaw(*group);
    luabind::globals(m_state)["law"] = law;
    EXPECT_EQ(Run("local a = CChangeInvestmentCommand(ger, shares(5))\n"
                  "local b = CChangeLeadershipCommand(ger, shares(4))\n"
                  "return a:IsValid() and b:IsValid()"),
              "boolean true");
    CChangeLawCommand sameLaw(m_germany->GetCountryTag(), *law, *group);
    EXPECT_EQ(Run("return CChangeLawCommand(ger, law, group):IsValid()"),
              std::string("boolean ") + (sameLaw.IsValid() ? "true" : "false"));
    EXPECT_EQ(Run("local copy = CChangeInvestmentCommand(ger, shares(5)):Clone(CString('copy'))\n"
                  "local valid = copy:IsValid()\n"
                  "copy = nil collectgarbage() return valid"),
              "boolean true");
    EXPECT_EQ(Sliders(), before);
    EXPECT_EQ(m_germany->GetLaw(*group), law);
    EXPECT_EQ(m_log.GetLines(LOG_KERNEL_DEBUG), std::vector<std::string>());
}

TEST_F(LuaCommandsTest, ConstructorsRefuseShortSharesAndNilObjects)
{
    luabind::globals(m_state)["group"] = GetLawDataBase().GetLawGroupAt(0);
    struct Case
    {
        std::string code;
        std::string message;
    };
    const Case cases[] = {
        {"CChangeInvestmentCommand(ger, shares(4))", "the shares need 5 values, not 4"},
        {"CChangeLeadershipCommand(ger, shares(3))", "the shares need 4 values, not 3"},
        {"CChangeInvestmentCommand(nil, shares(5))", "No matching overload"},
        {"CChangeLeadershipCommand(ger, nil)", "No matching overload"},
        {"CChangeLawCommand(ger, nil, group)", "No matching overload"},
        {"CChangeInvestmentCommand(ger, shares(5)):Clone(nil)", "No matching overload"},
    };
    for (const Case& c : cases) {
        CLogRecorder log;
        EXPECT_EQ(Run("local x = 0\nreturn " + c.code), "error") << c.code;
        ASSERT_EQ(log.GetLines(LOG_KERNEL_DEBUG).size(), 1u) << c.code;
        EXPECT_THAT(log.GetLines(LOG_KERNEL_DEBUG)[0], StartsWith("LUA Error: test.lua:2: ")) << c.code;
        EXPECT_THAT(log.GetLines(LOG_KERNEL_DEBUG)[0], HasSubstr(c.message)) << c.code;
    }
}

} // namespace
