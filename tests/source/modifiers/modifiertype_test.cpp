/*
 * Checks the registry of modifier types: that each type sits at its own index, is found by its
 * keyword and turns a value into coloured text. The fixture registers the types before each test
 * and empties the registry afterwards, so a test may destroy it. The key table below is in index
 * order and must change together with the registered types, as one test compares the two entry by
 * entry.
 */
#include "source/modifiers/modifiertype.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "tests/source/modifiers/registries.h"

namespace {

// The data-file key of every type, in index order.
const char* const kTypeKeys[] = {
    "minimum_revolt_risk",
    "local_revolt_risk",
    "global_revolt_risk",
    "local_manpower",
    "global_manpower",
    "local_manpower_modifier",
    "global_manpower_modifier",
    "attrition",
    "war_exhaustion",
    "max_war_exhaustion",
    "fort_level",
    "coastal_fort_level",
    "infrastructure",
    "local_infrastructure",
    "global_infrastructure",
    "ic",
    "local_ic",
    "global_ic",
    "local_crude_oil",
    "global_crude_oil",
    "local_energy",
    "global_energy",
    "local_metal",
    "global_metal",
    "local_rare_materials",
    "global_rare_materials",
    "local_supplies",
    "global_supplies",
    "local_fuel",
    "global_fuel",
    "local_money",
    "global_money",
    "local_leadership",
    "global_leadership",
    "local_leadership_modifier",
    "global_leadership_modifier",
    "drift_speed",
    "suseptibility",
    "incorporate_cost",
    "territorial_pride",
    "war_consumer_goods_demand",
    "peace_consumer_goods_demand",
    "espionage_bonus",
    "dissent",
    "national_unity",
    "naval_capacity",
    "air_capacity",
    "align_towards",
    "radar_level",
    "supply_consumption",
    "peacetime_manpower_rotation",
    "unit_recruitment_time",
    "unit_start_experience",
    "unit_repair",
    "counter_intelligence",
    "counter_espionage",
    "threat_impact",
    "peace_offmap_intel",
    "offmap_land_intel",
    "offmap_naval_intel",
    "offmap_industry_intel",
    "offmap_political_intel",
    "combat_movement_speed",
    "attack_reinforce_chance",
    "defend_reinforce_chance",
    "combat_width",
    "org_regain",
    "national_unity_effect",
    "ruling_party_support",
    "land_organisation",
    "air_organisation",
    "naval_organisation",
    "research_efficiency",
    "industrial_efficiency",
    "local_anti_air",
    "local_partisan_support",
    "reserves_penalty_size",
    "neutrality_change",
    "partisan_efficiency",
    "naval_base_efficiency",
    "supply_throughput",
    "officer_recruitment",
    "neutrality",
    "global_resources",
};

std::string KeywordText(int id)
{
    return GetKeywordText(id).GetString();
}

// Takes thousandths: Raw(-250) is -0.25.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

using ModifierTypes = CRegistriesTest;

TEST_F(ModifierTypes, RegisterOnceInIndexOrderWithTheirKeywords)
{
    // The fixture has already registered the types; this second call must add nothing, or the
    // count would not be 84.
    RegisterModifierTypes();
    // Stops the test on a wrong count, since the loop uses the index to read the key table, which
    // has 84 entries.
    ASSERT_EQ(GetModifierTypeCount(), 84);
    for (int index = 0; index < GetModifierTypeCount(); ++index) {
        const CModifierDefinition* definition = GetModifierDefinition(index);
        EXPECT_EQ(definition->GetIndex(), index);
        EXPECT_TRUE(definition->IsValid());
        EXPECT_EQ(KeywordText(definition->GetKeywordToken()), kTypeKeys[index]) << index;
        EXPECT_EQ(FindModifierDefinitionByKeyword(definition->GetKeywordToken()), definition);
    }
    // Types can share a display key, so it does not identify a type; the index and the keyword do.
    EXPECT_EQ(GetModifierDefinition(kModifierLocalManpower)->GetDisplayKey(),
              GetModifierDefinition(kModifierGlobalManpower)->GetDisplayKey());
    // The display key need not follow the data-file key: this type is local_anti_air in files.
    EXPECT_EQ(GetModifierDefinition(kModifierLocalAntiAir)->GetDisplayKey(),
              CString("MODIFIER_LOCAL_AA"));
}

TEST_F(ModifierTypes, DestroyEmptiesTheRegistry)
{
    // Read before the registry is emptied, while the definition still exists. The fixture destroys
    // the types once more at the end, so doing that on an empty registry has to work.
    const int keyword = GetModifierDefinition(0)->GetKeywordToken();
    DestroyModifierTypes();
    EXPECT_EQ(GetModifierTypeCount(), 0);
    EXPECT_EQ(FindModifierDefinitionByKeyword(keyword), nullptr);
}

TEST_F(ModifierTypes, NullTypeIsInvalid)
{
    const CModifierDefinition* null = GetNullModifier();
    EXPECT_FALSE(null->IsValid());
    // Index 0 also belongs to the first real type, minimum_revolt_risk, so only IsValid tells the
    // two apart.
    EXPECT_EQ(null->GetIndex(), 0);
    EXPECT_EQ(null->GetDisplayKey(), CString("NONE"));
    EXPECT_EQ(KeywordText(null->GetKeywordToken()), "none");
    EXPECT_EQ(GetNullModifier(), null);
}

TEST_F(ModifierTypes, ValueTextsFollowTheFlags)
{
    struct Case
    {
        int type;
        int raw;
        const char* text;
    };
    // The sign and the type's flag choose the letter after the \xA7 byte: G for a good value, R
    // for a bad one, Y for zero, which also has no sign. Percentages are multiplied by 100 and
    // show one decimal, so raw -250 is -0.25 and gives -25.0%; plain numbers show two, so 2000
    // gives +2.00. A letter from A to F directly after \xA7 would be read as part of the escape.
    const Case cases[] = {
        {kModifierLocalIc, 100, "\xA7G+10.0%\xA7W"},         // percentage, positive good
        {kModifierLocalIc, -250, "\xA7R-25.0%\xA7W"},
        {kModifierInfrastructure, 2000, "\xA7G+2.00\xA7W"},  // plain number, positive good
        {kModifierLocalRevoltRisk, 2000, "\xA7R+2.00\xA7W"}, // positive is bad
        {kModifierLocalRevoltRisk, -500, "\xA7G-0.50\xA7W"},
        {kModifierLocalLeadership, -1, "\xA7G-0.1%\xA7W"},   // percentage, positive bad
        {kModifierAttrition, 0, "\xA7Y0.00\xA7W"},
        {kModifierNeutrality, 0, "\xA7Y0.0%\xA7W"},
    };
    for (const Case& c : cases) {
        const CModifierDefinition* definition = GetModifierDefinition(c.type);
        EXPECT_EQ(definition->GetValueText(Raw(c.raw)), CString(c.text)) << c.type;
    }
}

} // namespace
