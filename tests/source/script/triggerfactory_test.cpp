/*
 * Checks how condition text turns into trigger objects and how block triggers evaluate, iterate
 * over candidates, pass on AI weights and describe themselves. The tests parse text with
 * ReadCondition or ReadFromText, compare the class names of the resulting children and the logged
 * errors, and then evaluate in a scope built for one country. Where the order of candidates
 * matters, a recording leaf is added to a block and notes the scopes the block hands it. World and
 * error log come from the shared fixture, so a test arranges owners, cores or neighbours before it
 * evaluates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/ai/aistrategy.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/map/provincetemplate.h"
#include "source/script/contexttrigger.h"
#include "source/script/iteratingtriggers.h"
#include "source/script/valuetriggers.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// The keywords of conditions; those in the second list take a block.
const char* const kValueKeywords[] = {
    "active_mission", "ai", "alliance_with", "always", "blockade", "can_create_vassals", "capital", "casus_belli",
    "continent", "controlled_by", "controls", "country_units_in_province", "crude_oil", "dissent", "empty", "energy",
    "exists", "faction", "faction_progress", "government", "government_in_exile", "guarantee", "has_building",
    "has_country_flag", "has_country_modifier", "has_empty_adjacent_province", "has_global_flag", "has_leader",
    "has_province_modifier", "ideology", "ideology_group", "is_blockaded", "is_capital", "is_core",
    "is_in_any_faction", "is_mission_country", "is_mission_province", "is_possible_vassal", "is_subject",
    "is_threatend", "last_mission", "lost_IC", "lost_national", "manpower", "manpower_percentage", "max_manpower",
    "max_manpower_greater_than", "metal", "military_access", "minister_alive", "money", "month", "national_unity",
    "nationalism", "neighbour", "neutrality", "non_aggression_pact", "num_in_faction", "num_of_allies",
    "num_of_cities", "num_of_convoys", "num_of_ports", "num_of_revolts", "num_of_vassals", "organisation",
    "owned_by", "owns", "popularity", "port", "province_id", "pure_revolt_risk", "rare_materials", "region",
    "remove_fow", "revolt_percentage", "revolt_risk", "strat_allies_impact", "strat_bomb_impact",
    "strat_convoy_impact", "supplies", "tag", "total_amount_of_divisions", "total_amount_of_planes",
    "total_amount_of_ships", "total_defensives", "total_ic", "total_num_of_ports", "total_of_ours_sunk",
    "total_offensives", "total_sea_battles", "total_sunk_by_us", "total_we_bomb", "truce_with", "unit_has_leader",
    "unit_in_battle", "units_in_province", "vassal_of", "war", "war_exhaustion", "war_with", "year"};
// Kept apart because the test writes these as "= { }" and the others as "= 1". A new keyword goes
// into the list that fits its form, and the expected total of 111 (101 values and 10 blocks) has
// to rise with it.
const char* const kBlockKeywords[] = {"and",   "any_core", "any_neighbor_country", "any_neighbor_province",
                                      "any_owned_province", "check_variable", "not", "or", "relation", "threat"};

// A leaf that notes the country and province of every scope it is asked in
// and never holds, so that a block tries every candidate.
class CRecordingTrigger final : public CTrigger
{
public:
    // Keeps a reference to the caller's list, so the list has to outlive each evaluation of the
    // trigger.
    explicit CRecordingTrigger(std::vector<std::pair<int, int>>& seen) : m_seen(seen) {}

    bool IsTrue(CEventScope& scope) override
    {
        // Country index first, province second. Returning false afterwards keeps an any-style
        // block from stopping at its first candidate.
        m_seen.emplace_back(scope.GetOwnCountry().GetIndex(), scope.GetProvince());
        return false;
    }
    CString GetDescription(CEventScope&, bool, int) override { return CString(); }
    void AddAIGoals(CAIStrategy*, CEventScope& scope, bool, int weight) override
    {
        // Here the pair means province and weight, so one list should not be filled by both this
        // method and IsTrue.
        m_seen.emplace_back(scope.GetProvince(), weight);
    }
    const char* GetClassName() const override { return "CRecordingTrigger"; }

private:
    std::vector<std::pair<int, int>>& m_seen;
};

class TriggerFactoryTest : public CLoggedScriptTest
{
protected:
    using CSeen = std::vector<std::pair<int, int>>;

    // The countries and provinces the block tries, in order.
    static CSeen Visits(CTrigger& block, CEventScope scope)
    {
        // The block needs to be a fresh one and is not evaluated again after the call: the added
        // leaf stays in it and refers to this local list.
        CSeen seen;
        block.AddTail(new CRecordingTrigger(seen));
        // The leaf answers false for each candidate, so a true result would mean that the block
        // decided without its child.
        EXPECT_FALSE(block.IsTrue(scope));
        return seen;
    }

    static std::string Describe(CTrigger& condition, CEventScope& scope, int indent)
    {
        // The conversion to std::string happens within this statement, so the characters are
        // copied while any temporary behind the pointer still lives.
        return condition.GetListDescription(scope, false, indent).GetCharPtr();
    }

    static std::string Text(const char* key)
    {
        // Expected wording is looked up by key, so the expectations follow the loaded texts
        // instead of repeating them.
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetCharPtr();
    }

    static bool IsTrue(const std::string& text, CEventScope scope)
    {
        // Parses a new condition on each call, so one case cannot influence the next through a
        // shared trigger.
        return ReadCondition(text)->IsTrue(scope);
    }

};

// Reads all keywords in one text and expects 111 distinct class names. A keyword that made no
// trigger would lower the first count, and two keywords sharing a class would lower only the
// second.
TEST_F(TriggerFactoryTest, EveryKeywordMakesItsOwnClass)
{
    std::string text;
    for (const char* keyword : kValueKeywords)
        text += std::string(keyword) + " = 1\n";
    for (const char* keyword : kBlockKeywords)
        text += std::string(keyword) + " = { }\n";
    const auto condition = ReadCondition(text);
    const std::vector<std::string> names = ClassNames(*condition);
    EXPECT_EQ(names.size(), 111u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 111u);
    // Only the keywords naming a modifier, building, region or continent,
    // for which "1" names none.
    EXPECT_EQ(Errors().size(), 5u);
    // The counts do not show which names came out, so a few are pinned exactly, two of them
    // blocks.
    for (const char* name : {"CAlwaysTrigger", "CTagTrigger", "CUnitInBattleTrigger", "CNotTrigger", "CThreatTrigger"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST_F(TriggerFactoryTest, UnknownKeyIsLoggedAndItsBlockSkippedWhole)
{
    CAndTrigger condition;
    const std::string path = ReadFromText(condition, "QQQ = { tag = GER }\nalways = no\n");
    EXPECT_EQ(ClassNames(condition), std::vector<std::string>{"CAlwaysTrigger"});
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Unknown trigger-type QQQ in " + path + " near line 1\n"});
}

// A keyword written in the wrong form still makes its own trigger and only loses the content it
// cannot take. Reading then goes on with the next condition, which is why CAlwaysTrigger follows
// in both texts.
TEST_F(TriggerFactoryTest, ValueAndBlockMismatchesAreDropped)
{
    CAndTrigger condition;
    const std::string path = ReadFromText(condition, "year = { tag = GER }\nalways = yes\n");
    EXPECT_EQ(ClassNames(condition), (std::vector<std::string>{"CYearTrigger", "CAlwaysTrigger"}));
    EXPECT_EQ(Errors().size(), 1u);

    const auto block = ReadCondition("any_core = yes\nalways = no\n");
    EXPECT_EQ(ClassNames(*block), (std::vector<std::string>{"CAnyCoreTrigger", "CAlwaysTrigger"}));
    // The trigger for any_core exists, but the plain value "yes" gave it no child.
    EXPECT_TRUE(block->GetHead()->value->IsEmpty());
}

TEST_F(TriggerFactoryTest, UnitTriggersReadYesOrNo)
{
    const auto condition = ReadCondition("unit_in_battle = no unit_has_leader = yes");
    // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so a trigger of another
    // type fails the test instead of being misread.
    EXPECT_FALSE(dynamic_cast<CBoolTrigger&>(*condition->GetHeadData()).GetValue());
    EXPECT_TRUE(dynamic_cast<CBoolTrigger&>(*condition->GetTailData()).GetValue());
}

// Nine keys give six triggers and three errors. The key northland is a region; GER, 3, 0, owner
// and ally become context triggers; 15, -2 and XYZ make nothing. Province id 0 is accepted, while
// the ids 15 and -2 get an error of their own rather than the one for unknown keys.
TEST_F(TriggerFactoryTest, NamesFallBackToRegionsThenScopeKeys)
{
    const auto condition = ReadCondition("northland = { } GER = { } 3 = { } 0 = { } 15 = { } -2 = { } owner = { } "
                                         "XYZ = { } ally = { }");
    EXPECT_EQ(ClassNames(*condition), (std::vector<std::string>{"CRegionScopeTrigger", "CContextTrigger",
                                                                "CContextTrigger", "CContextTrigger",
                                                                "CContextTrigger", "CContextTrigger"}));
    const std::vector<std::string> errors = Errors();
    // Stops the test when the count differs, because the lines below index three entries.
    ASSERT_EQ(errors.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with this text; whatever follows is not compared.
    EXPECT_EQ(errors[0].rfind("No province has the id 15", 0), 0u);
    EXPECT_EQ(errors[1].rfind("No province has the id -2", 0), 0u);
    EXPECT_EQ(errors[2].rfind("Unknown trigger-type XYZ in ", 0), 0u);
}

TEST_F(TriggerFactoryTest, ATechnologyNamedLikeARegionIsTheTechnology)
{
    // Has to run before the text is read, because the trigger class is picked during reading.
    // Without these technologies northland reads as a region, as the test above shows.
    LoadNamesakeTechnologies();
    const auto condition = ReadCondition("northland = 2 fort = 1");
    EXPECT_EQ(ClassNames(*condition), (std::vector<std::string>{"CTechnologyTrigger", "CTechnologyTrigger"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TriggerFactoryTest, ScopedBlocksTestTheirChildrenInTheDerivedScope)
{
    // Midfield stays French but is now controlled by Italy, so owner and controller differ. That
    // makes any_owned_province with an Italian controller true for France and false for Germany.
    Province(kMidfield).SetController(Tag(kIta), CKovDate(), false, false);
    struct Case
    {
        const char* text;
        int country;
        bool expected;
    };
    // An empty block holds if its scope can be reached: GER = { } is true, while
    // any_owned_province = { } is false for Italy and ally = { } is false for Germany, which have
    // no candidate. In FRA = { tag = this } the scope moves to France, but "this" remains the
    // starting country, so it holds for France and fails for Germany.
    const Case cases[] = {
        {"GER = { }", kIta, true},
        {"3 = { owner = { tag = GER } }", kIta, true},
        {"8 = { owner = { tag = GER } }", kIta, false},
        {"8 = { tag = FRA }", kIta, false},
        {"southland = { owner = { tag = FRA } }", kIta, true},
        {"northland = { owner = { tag = ITA } }", kIta, false},
        {"isles = { }", kIta, true},
        {"waters = { }", kIta, true},
        {"waters = { owner = { tag = GER } }", kIta, false},
        {"any_owned_province = { controller = { tag = ITA } }", kFra, true},
        {"any_owned_province = { controller = { tag = ITA } }", kGer, false},
        {"any_owned_province = { }", kIta, false},
        {"ally = { }", kGer, false},
        {"not = { ally = { always = no } }", kGer, true},
        {"or = { always = no FRA = { tag = this } }", kFra, true},
        {"FRA = { tag = this }", kGer, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTrue(c.text, CountryScope(c.country)), c.expected) << c.text;
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(TriggerFactoryTest, IteratingBlocksTryTheirCandidatesInOrder)
{
    Province(kMidfield).AddCore(Tag(kGer), false);
    Province(kMidfield).AddCore(Tag(kFra), false);
    // The scope needs both parts: cores are taken from its province, neighbours and owned
    // provinces from its country.
    CEventScope scope = CountryScope(kFra);
    scope.SetProvince(kMidfield);

    CAnyCoreTrigger cores;
    EXPECT_EQ(Visits(cores, scope), (CSeen{{kGer, kMidfield}, {kFra, kMidfield}}));
    // Italy is added before Germany, and the visits are expected in that same order. Country
    // blocks change the country and keep the province; province blocks do the reverse.
    Country(kFra).GetNeighbours().AddTail(Tag(kIta));
    Country(kFra).GetNeighbours().AddTail(Tag(kGer));
    CAnyNeighborCountryTrigger countries;
    EXPECT_EQ(Visits(countries, scope), (CSeen{{kIta, kMidfield}, {kGer, kMidfield}}));
    CAnyOwnedProvinceTrigger owned;
    EXPECT_EQ(Visits(owned, scope), (CSeen{{kFra, kRiverbend}, {kFra, kMidfield}}));
    CRegionScopeTrigger region(*GetMap()->GetRegionByName("southland"));
    // Sandreach appears here although it is not among the French provinces above: a region block
    // goes through its provinces whoever owns them.
    EXPECT_EQ(Visits(region, scope), (CSeen{{kFra, kRiverbend}, {kFra, kMidfield}, {kFra, kSandreach}}));
    EXPECT_EQ(scope.GetProvince(), kMidfield);

    CSeen owners;
    for (const CAdjacency& adjacency : Province(kMidfield).GetTemplate()->GetAdjacencies()) {
        // Neighbours without an owner are not tried, so they are left out of the expected list,
        // which otherwise keeps the order of the adjacencies.
        if (!Province(adjacency.province).GetOwner().IsNull())
            owners.emplace_back(kFra, adjacency.province);
    }
    CAnyNeighborProvinceTrigger neighbours;
    EXPECT_EQ(Visits(neighbours, scope), owners);
    // Guards against the comparison above passing with two empty lists.
    EXPECT_FALSE(owners.empty());
}

// With a weight of 300 and three German provinces, each gets 300 and not a share of 100.
TEST_F(TriggerFactoryTest, IteratingBlocksGiveEveryCandidateTheFullWeight)
{
    // Declared before the block, so it is destroyed after it and the leaf's reference stays valid.
    CSeen seen;
    CAnyOwnedProvinceTrigger owned;
    owned.AddTail(new CRecordingTrigger(seen));
    CEventScope scope = CountryScope(kGer);
    CAIStrategy strategy(Tag(kGer));
    owned.AddAIGoals(&strategy, scope, false, 300);
    EXPECT_EQ(seen, (CSeen{{kWestmark, 300}, {kNorthcape, 300}, {kHighcrag, 300}}));
}

TEST_F(TriggerFactoryTest, DescribingARegionLeavesTheScopeAsItWas)
{
    const auto condition = ReadCondition("southland = { always = yes }");
    CEventScope scope = CountryScope(kFra);
    // Westmark lies outside southland, so a province left over from the region's iteration would
    // show up in the check below.
    scope.SetProvince(kWestmark);
    const std::string text = condition->GetListDescription(scope, false, 0).GetCharPtr();
    EXPECT_EQ(scope.GetProvince(), kWestmark);
    // The capital letter matters: the script key is lower case, so only the region's display name
    // can match. The next check looks for a child line indented by three spaces.
    EXPECT_NE(text.find("South"), std::string::npos);
    EXPECT_NE(text.find("\n   "), std::string::npos);
}

TEST_F(TriggerFactoryTest, BlocksDescribeThemselvesWithTheirNamesAndMarks)
{
    const std::string met = std::string("(") + kColourGood + "*" + kColourEnd + ")";
    const std::string failing = std::string("(") + kColourBad + "*" + kColourEnd + ")";
    const std::string yes = Text("ALWAYS_TRUE") + "\n";
    const std::string no = Text("ALWAYS_FALSE") + "\n";
    CEventScope scope = CountryScope(kIta);

    const auto condition = ReadCondition("GER = { always = yes } or = { always = no always = yes }");
    // Under GER the child is indented by three spaces and has no mark, while the children of "or"
    // carry their own marks and no indent. The "or" line itself is marked as met because its
    // second child holds.
    EXPECT_EQ(Describe(*condition, scope, 0), met + Tag(kGer).GetName().GetCharPtr() + ":\n   " + yes + met +
                                                  Text("OR_TRIGGER_STARTS") + ":\n" + failing + no + met + yes);

    // At indent 1 the list opens with the AND heading, and each child line gets three spaces
    // before its mark. At indent 0, as above, there is no such heading.
    const auto all = ReadCondition("always = yes always = no");
    EXPECT_EQ(Describe(*all, scope, 1), "   " + Text("AND_TRIGGER_STARTS") + ":\n   " + met + yes + "   " + failing + no);

    // A "not" adds no heading of its own. Its child is worded in the negative, ALWAYS_FALSE, and
    // marked as failing because always = yes holds.
    const auto none = ReadCondition("not = { always = yes }");
    EXPECT_EQ(Describe(*none, scope, 0), failing + no);
}

} // namespace
