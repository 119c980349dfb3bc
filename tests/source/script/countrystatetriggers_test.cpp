/*
 * Checks the ai and government_in_exile conditions, both for their result in a scope and for the
 * line that describes them. The fixture puts kGer under local control and kFra in exile, so the
 * two countries give opposite answers to each condition.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class CountryStateTriggersTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        GetCurrentGameState().SetController(Tag(kGer), CGameState::kLocalController);
        ReadFromText(Country(kFra), "government_in_exile = yes");
    }

    void TearDown() override
    {
        // Control goes back to the AI before the base class tears down its part, the reverse of
        // the order in SetUp.
        GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
        CLoggedScriptTest::TearDown();
    }
};

TEST_F(CountryStateTriggersTest, AiAndExileCompareWithTheValue)
{
    struct
    {
        const char* text;
        int country;
        bool expected;
    } const cases[] = {
        {"ai = yes", kGer, false}, {"ai = no", kGer, true},   {"ai = yes", kFra, true},
        {"ai = no", kFra, false},  {"not = { ai = no }", kGer, false},
        {"government_in_exile = yes", kFra, true}, {"government_in_exile = no", kFra, false},
        {"government_in_exile = no", kGer, true},  {"government_in_exile = yes", kGer, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(row.country)), row.expected) << row.text << " " << row.country;
    CEventScope provinceOnly(0);
    provinceOnly.SetProvince(kWestmark);
    // Without a country the result is false whatever the value, so "ai = no" is not simply the
    // opposite of "ai = yes".
    for (const char* text : {"ai = yes", "ai = no", "government_in_exile = no"})
        EXPECT_FALSE(IsTrueIn(text, provinceOnly)) << text;
}

TEST_F(CountryStateTriggersTest, LinesTakeTheNotKeyWhenNegationEqualsTheValue)
{
    // The second argument asks for the negated line. The value no with false gives IS_NOT_AI,
    // while no with true cancels out to IS_AI.
    EXPECT_EQ(DescribeFirst("ai = yes", false), LocalText("IS_AI") + "\n");
    EXPECT_EQ(DescribeFirst("ai = no", false), LocalText("IS_NOT_AI") + "\n");
    EXPECT_EQ(DescribeFirst("ai = no", true), LocalText("IS_AI") + "\n");
    EXPECT_EQ(DescribeFirst("government_in_exile = yes", true),
              std::string(kColourNeutral) + Tag(kGer).GetName().GetCharPtr() + " " + kColourEnd +
                  LocalText("IS_NOT_IN_EXILE") + "\n");
}

} // namespace
