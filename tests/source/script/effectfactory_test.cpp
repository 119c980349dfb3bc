/*
 * Checks how the reader of effect blocks turns a key into an effect object. Known keywords come
 * first, then names from the building, technology and region databases, and last the keys that
 * name a scope, such as a country tag or a province number. The tests feed in script text and
 * compare the class names of the children and the logged errors, because an entry that cannot be
 * made is left out while reading goes on. The last test runs and describes a scope block directly,
 * without the reader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/script/contexteffect.h"
#include "source/script/effect.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// The effect keywords with a single value, then those with a block.
const char* const kValueKeywords[] = {
    "manpower", "capital", "add_core", "remove_core", "revolt_risk", "government", "guarantee", "casus_belli",
    "military_access", "war_exhaustion", "war", "country_event", "province_event", "set_country_flag",
    "clr_country_flag", "create_revolt", "change_manpower", "secede_province", "inherit", "release",
    "add_casus_belli", "change_controller", "supplies", "money", "crude_oil", "metal", "energy", "rare_materials",
    "organisation", "popularity", "non_aggression_pact", "create_vassal", "end_war", "leave_alliance",
    "end_guarantee", "end_military_access", "remove_minister", "end_non_aggression_pact",
    "form_government_in_exile", "split_troops", "create_alliance", "kill_leader", "remove_province_modifier",
    "remove_country_modifier", "release_vassal", "change_province_name", "remove_fow", "set_global_flag",
    "clr_global_flag", "fixed_ai_strategy", "join_faction", "leave_faction", "dissent", "national_unity",
    "neutrality",
};
// These are read with empty braces, so an error cannot come from their contents.
const char* const kBlockKeywords[] = {
    "add_province_modifier", "add_country_modifier", "any_neighbor_province", "any_neighbor_country", "relation",
    "any_country", "random_country", "random_owned", "random_neighbor_province", "set_variable",
    "change_variable", "random_list", "random_empty_neighbor_province", "random", "any_owned", "threat",
    "add_ai_strategy",
};

// A leaf that records the country of the scope it last ran in.
class CProbeEffect final : public CEffect
{
public:
    // Stays null until the first run, which lets a test tell that the effect was not reached.
    void Execute(CEventScope& scope, int) override { ranFor = scope.GetOwnCountry(); }
    CString GetDescription(CEventScope&, const CString&, int) override { return "probe\n"; }

    CCountryTag ranFor;
};

class EffectFactoryTest : public CLoggedScriptTest
{
protected:
    // Gives back the path the text was read under, which the error messages repeat.
    static std::string Read(CEffect& block, const std::string& text) { return ReadFromText(block, text); }
};

TEST_F(EffectFactoryTest, EveryKeywordMakesItsOwnClass)
{
    // One entry per line, with the same value throughout, so the keyword alone decides which class
    // is made.
    std::string text;
    for (const char* keyword : kValueKeywords)
        text += std::string(keyword) + " = 1\n";
    for (const char* keyword : kBlockKeywords)
        text += std::string(keyword) + " = { }\n";
    CEffect block;
    Read(block, text);
    const std::vector<std::string> names = ClassNames(block);
    EXPECT_EQ(names.size(), 72u);
    // 55 value keywords and 17 block keywords make 72. As many different names as children means
    // that no two keywords share a class and none was dropped.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 72u);
    // Only the two faction keywords and the two modifier removals, for which
    // "1" names no faction and no modifier.
    EXPECT_EQ(Errors().size(), 4u);
    EXPECT_EQ(block.GetHeadData()->GetKeywordId(), kKeywordManpower);
    // The cast throws if the class does not fit, and 1 is held as 1000 thousandths.
    EXPECT_EQ(dynamic_cast<CValueEffect&>(*block.GetHeadData()).GetValue().GetRaw(), 1000);
}

TEST_F(EffectFactoryTest, NamesFallBackToDatabasesThenScopeKeys)
{
    CEffect block;
    // The number 3 is a scope key with braces and an unknown effect with a plain value, so the
    // same key gives one child and one error.
    const std::string path = Read(block, "fort = 2\nnorthland = { }\nGER = { }\n3 = { }\n3 = 5\n15 = { }\n"
                                         "XYZ = { }\nowner = { }\nQQQ = 1\n");
    // The three scope blocks are GER, 3 and owner. The entries 15, XYZ and QQQ leave no child
    // behind.
    EXPECT_EQ(ClassNames(block), (std::vector<std::string>{"CBuildingEffect", "CRegionScopeEffect", "CContextEffect",
                                                           "CContextEffect", "CContextEffect"}));
    EXPECT_EQ(block.GetHeadData()->GetKeywordId(), kKeywordFort);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 4u);
    // The line numbers count the entries of the text above, which shows that reading carried on
    // after each error.
    EXPECT_EQ(errors[0], "Unknown effect-type '3' in " + path + " near line 5\n");
    // A number in braces is taken as a province first, so an unknown one gets its own message and
    // not the one for an unknown effect.
    EXPECT_EQ(errors[1].rfind("No province has the id 15", 0), 0u);
    EXPECT_EQ(errors[2], "Unknown effect-type 'XYZ' in " + path + " near line 7\n");
    EXPECT_EQ(errors[3], "Unknown effect-type 'QQQ' in " + path + " near line 9\n");
}

TEST_F(EffectFactoryTest, ABuildingIsTriedBeforeATechnologyAndATechnologyBeforeARegion)
{
    // Adds technologies that share their names with a building and a region, so that the order of
    // the lookups decides.
    LoadNamesakeTechnologies();
    CEffect block;
    Read(block, "fort = 1\nnorthland = 2\n");
    // With the technology loaded, northland is no longer a region, while fort is still a building.
    EXPECT_EQ(ClassNames(block), (std::vector<std::string>{"CBuildingEffect", "CTechnologyInvestmentEffect"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EffectFactoryTest, ValueAndBlockMismatchesAreDropped)
{
    CEffect block;
    // The first two give a block where a value belongs, and the third gives a value where a block
    // belongs.
    Read(block, "capital = { manpower = 1 }\nrelease_vassal = { x = 1 }\nany_country = yes\n");
    EXPECT_EQ(ClassNames(block),
              (std::vector<std::string>{"CCapitalEffect", "CReleaseVassalEffect", "CAnyCountryEffect"}));
    EXPECT_EQ(Errors().size(), 1u);
    // The effect is kept with its value at 0, and the manpower inside the braces is neither read
    // as its value nor added as a child of the outer block.
    EXPECT_EQ(dynamic_cast<CIntEffect&>(*block.GetHeadData()).GetValue(), 0);
}

TEST_F(EffectFactoryTest, ContextRunsAndDescribesInTheKeysScope)
{
    CContextEffect context(Word("FRA"));
    auto* probe = new CProbeEffect();
    context.AddTail(probe);
    CEventScope scope = CountryScope(kGer);
    context.Execute(scope, 0);
    // The child ran for France although the caller's scope is Germany's.
    EXPECT_EQ(probe->ranFor, Tag(kFra));
    const std::string header = "(" + std::string(Tag(kFra).GetName().GetCharPtr()) + "): ";
    // The header names the country of the new scope and stands on the same line as the first
    // child.
    EXPECT_EQ(context.GetListDescription(scope, 0, CString(), 0).GetCharPtr(), header + "   probe\n");
    // At level 1 the header is indented once, and the children carry their indent twice, as in a
    // plain block.
    EXPECT_EQ(context.GetListDescription(scope, 1, CString(), 0).GetCharPtr(),
              "   " + header + "   " + std::string(6, ' ') + "probe\n");

    // Germany has no ally in this world, so the key leads to no scope. The block then neither runs
    // its children nor prints a header.
    CContextEffect nobody(Keyword(kKeywordAlly, "ally"));
    auto* unrun = new CProbeEffect();
    nobody.AddTail(unrun);
    nobody.Execute(scope, 0);
    EXPECT_TRUE(unrun->ranFor.IsNull());
    EXPECT_TRUE(nobody.GetListDescription(scope, 0, CString(), 0).IsEmpty());
}

} // namespace
