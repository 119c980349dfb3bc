/*
 * Drives a CRule through the text reader and checks what comes out: its switches, its icon, its
 * display texts, and the effect of merging and clearing. Most cases share the registries fixture.
 * The last one is a plain TEST that registers and destroys the rule definitions itself, so it does
 * not lean on that fixture.
 */
#include "source/config/rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/modifiers/registries.h"

namespace {

using Rule = CRegistriesTest;

TEST_F(Rule, ReadsSwitchesAndIcon)
{
    CRule rule;
    ReadFromText(rule, "limited_war = yes icon = 2");
    EXPECT_TRUE(rule.GetValue(kRuleLimitedWar));
    EXPECT_FALSE(rule.GetValue(kRuleNone));
    EXPECT_FALSE(rule.GetValue(kRuleAllianceGuarantee));
    EXPECT_FALSE(rule.GetValue(kRuleFreeResourceGifts));
    EXPECT_EQ(rule.GetIcon(), 2);
    // Both ends just outside the index range answer false, so a caller needs no range check of its
    // own.
    EXPECT_FALSE(rule.GetValue(-1));
    EXPECT_FALSE(rule.GetValue(kRuleTypeCount));
}

TEST_F(Rule, ReportsAnUnknownRuleAndReadsOn)
{
    CLogRecorder log;
    CRule rule;
    const std::string path =
        ReadFromText(rule, "alliance_guarantee = yes\nALLIENCE_WIDE_GUARANTEE = yes");
    EXPECT_TRUE(rule.GetValue(kRuleAllianceGuarantee));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{
                  DataErrorLine("unknown rule 'alliance_guarantee'", path, 1)});
}

TEST_F(Rule, MergeAndClear)
{
    CRule faction;
    ReadFromText(faction, "free_resource_gifts = yes");
    CRule country;
    country.Merge(&faction);
    EXPECT_TRUE(country.GetValue(kRuleFreeResourceGifts));
    EXPECT_FALSE(country.GetValue(kRuleLimitedWar));
    country.Clear();
    EXPECT_FALSE(country.GetValue(kRuleFreeResourceGifts));
    EXPECT_TRUE(faction.GetValue(kRuleFreeResourceGifts));
    // A cleared set gives an empty breakdown, not a line reading NO.
    EXPECT_EQ(country.GetValueBreakdown(kRuleFreeResourceGifts), CString());
}

TEST_F(Rule, TextsColourTheSwitches)
{
    CRule rule;
    EXPECT_EQ(rule.GetDescription(), CString());
    // The hex escape ends at R or G because neither is a hex digit; a letter from A to F in that
    // place would be swallowed into it.
    EXPECT_EQ(rule.GetValueText(kRuleLimitedWar), CString(": \xA7RNO\xA7W"));
    ReadFromText(rule, "limited_war = yes free_resource_gifts = yes");
    EXPECT_EQ(rule.GetValueText(kRuleLimitedWar), CString(": \xA7GYES\xA7W"));
    EXPECT_EQ(rule.GetDescription(), CString("RULE_LIMITED_WAR: \xA7GYES\xA7W\n"
                                             "RULE_FREE_RESOURCE_GIFTS: \xA7GYES\xA7W"));
}

TEST_F(Rule, BreakdownListsTheSetAndItsSource)
{
    CRule faction;
    ReadFromText(faction, "limited_war = yes");
    CRule country;
    country.Clear();
    country.Merge(&faction);
    // One line is for the set itself and one for the faction merged into it.
    EXPECT_EQ(country.GetValueBreakdown(kRuleLimitedWar),
              CString(": \xA7GYES\xA7W\n: \xA7GYES\xA7W"));
}

TEST_F(Rule, IsNotSaved)
{
    CRule rule;
    ReadFromText(rule, "limited_war = yes");
    EXPECT_EQ(WriteToText(rule), "");
}

TEST(RuleDefinitions, RegisterOnce)
{
    RegisterRules();
    RegisterRules();
    CRule rule;
    ReadFromText(rule, "none = yes");
    EXPECT_TRUE(rule.GetValue(kRuleNone));
    DestroyRules();
    // The null rule can still be dereferenced after DestroyRules and keeps its key.
    EXPECT_FALSE(GetNullRule()->IsValid());
    EXPECT_EQ(GetNullRule()->GetDisplayKey(), CString("NONE"));
}

} // namespace
