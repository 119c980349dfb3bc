/*
 * Tests the political side of the script interface: constants, laws, factions, ideologies,
 * alignment, spies, stocks, modifiers and rules. The fixture loads a tiny world from inline text
 * and binds small accessor functions, through which scripts reach objects that the C++ tests hold.
 * A test changes such an object in C++, runs a chunk and compares the type and value that come
 * back. Because the objects are globals or are reached through global pointers, the fixture has to
 * reset or repoint them before each test. Bad indexes must end in one logged error that names the
 * script's line.
 */
#include "source/ai/luapolitics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/config/rule.h"
#include "source/country/countrytag.h"
#include "source/economy/alignment.h"
#include "source/economy/faction.h"
#include "source/economy/goodspool.h"
#include "source/economy/government.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/law.h"
#include "source/economy/spypresence.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luascript.h"
#include "tests/source/economy/politicsworld.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Game objects that the tests hand to scripts.
CAlignment g_alignment;
CGoodsPool g_goods;
CSpyPresence g_spies;
// These three pointers are null until the fixture's constructor aims them at its own members.
// Parties, Modifier and Rule dereference them unchecked, so scripts may call those only while a
// fixture is alive.
const CIdeologyData* g_parties = nullptr;
const CModifier* g_modifier = nullptr;
const CRule* g_rule = nullptr;

// All tags share the same letters, so the cases tell countries apart by index alone.
CCountryTag Tag(int index)
{
    return CCountryTag("XXX", index);
}

// The four Null functions give scripts the game's null objects. These are real objects whose
// IsValid answers false, not Lua nil, so a script can go on calling methods on them.
const CLaw* NullLaw()
{
    return GetNullLaw();
}

const CLawGroup* NullLawGroup()
{
    return GetNullLawGroup();
}

const CGovernment* NullGovernment()
{
    return GetNullGovernment();
}

CFaction* NullFaction()
{
    return GetNullFaction();
}

const CIdeologyGroup* Group(const char* key)
{
    return GetIdeologyDataBase().GetIdeologyGroupByName(key);
}

// Returns a reference to the global, so a position set in C++ between two chunks is seen by the
// second one.
const CAlignment& Alignment()
{
    return g_alignment;
}

const CGoodsPool& Goods()
{
    return g_goods;
}

const CSpyPresence& Spies()
{
    return g_spies;
}

const CIdeologyData& Parties()
{
    return *g_parties;
}

// An ideology the tests' database does not hold: its index lies beyond the tables.
const CIdeology& Stranger()
{
    // Static, because a reference to it leaves the function and has to stay good while scripts use
    // it.
    static CIdeology stranger(nullptr, "stranger", 99);
    return stranger;
}

const CIdeology* Ideology(const char* key)
{
    return GetIdeologyDataBase().GetIdeologyByName(key);
}

const CModifier& Modifier()
{
    return *g_modifier;
}

const CRule& Rule()
{
    return *g_rule;
}

// Two groups on the alignment plane, A at (0, 0) with a faction and B at
// (30, 40), and two laws of one group.
class LuaPoliticsTest : public CPoliticsTest
{
protected:
    LuaPoliticsTest()
    {
        // Group A has two ideologies and a faction; B has neither, so its faction must read as the
        // null one. B's position makes the distance from the origin come out even.
        LoadIdeologies(File("ideologies.txt", "A = { position = { x = 0 y = 0 } faction = { tag = axis } a1 = { } a2 = { } }\n"
                                              "B = { position = { x = 30 y = 40 } }\n"));
        // Built here and not as a plain member, which would be constructed before the ideologies
        // above are loaded.
        m_parties = std::make_unique<CIdeologyData>();
        // The null law and null group take index 0, so free_press becomes law 1, censored_press
        // law 2 and press group 1.
        LoadLaws(File("laws.txt", "press = { free_press = { } censored_press = { } }\n"));
        // Adds the accessors as global functions of this fixture's script state. The inner
        // parentheses turn the comma list into one chained registration.
        luabind::module(m_script.Get())[(
            luabind::def("Tag", &Tag), luabind::def("NullLaw", &NullLaw), luabind::def("NullLawGroup", &NullLawGroup),
            luabind::def("NullGovernment", &NullGovernment), luabind::def("NullFaction", &NullFaction),
            luabind::def("Group", &Group), luabind::def("Alignment", &Alignment), luabind::def("Goods", &Goods),
            luabind::def("Spies", &Spies), luabind::def("Modifier", &Modifier), luabind::def("Rule", &Rule),
            luabind::def("Parties", &Parties), luabind::def("Stranger", &Stranger),
            luabind::def("Ideology", &Ideology))];
        // The rules are registered globally, and the destructor takes them away again, so the two
        // calls have to stay paired.
        RegisterRules();
        g_modifier = &m_modifier;
        g_rule = &m_rule;
        g_parties = m_parties.get();
        // These three globals outlive a single test. Without the resets, the metal stock and spy
        // mission that one test sets would still be there in the next.
        g_alignment.Reset();
        g_goods.Clear();
        g_spies.Reset();
    }
    ~LuaPoliticsTest() override { DestroyRules(); }

    std::string Run(const std::string& code) const { return m_script.Run(code); }

    CScriptState m_script;
    CModifier m_modifier;
    CRule m_rule;
    std::unique_ptr<CIdeologyData> m_parties;
};

TEST_F(LuaPoliticsTest, ConstantsStandOnTheClassesScriptsUse)
{
    struct Case
    {
        const char* code;
        const char* result;
    };
    // The numbers are written out and not taken from the C++ enums, so a value inserted into an
    // enum fails here instead of silently shifting what scripts mean. Entries that count a list
    // equal its last index plus one: _RARE_MATERIALS_ is 6 and _GC_NUMOF_ is 7.
    const Case cases[] = {
        {"return CModifier._MODIFIER_MINIMUM_REVOLT_RISK_", "number 0"},
        {"return CModifier._MODIFIER_IC_", "number 15"},
        {"return CModifier._MODIFIER_OFFICER_RECRUITMENT_", "number 81"},
        {"return CGoodsPool._SUPPLIES_", "number 0"},
        {"return CGoodsPool._RARE_MATERIALS_", "number 6"},
        {"return CGoodsPool._GC_NUMOF_", "number 7"},
        {"return CDistributionSetting._PRODUCTION_UPGRADE_", "number 4"},
        {"return CDistributionSetting._PRODUCTION_numof_", "number 5"},
        {"return CDistributionSetting._LEADERSHIP_RESEARCH_", "number 3"},
        {"return CDistributionSetting._LEADERSHIP_numof_", "number 4"},
        {"return CRule._RULE_NONE_", "number 0"},
        {"return CRule._RULE_FREE_RESOURCE_GIFTS_", "number 3"},
        {"return CSpyPresence.MAX_SPY_PRIORITY", "number 3"},
        {"return CSpyPresence.MAX_SPY_LEVEL", "number 10"},
        {"return SpyMission.SPYMISSION_NONE", "number 0"},
        {"return SpyMission.SPYMISSION_TECH", "number 3"},
        {"return SpyMission.SPYMISSION_RAISE_NATIONAL_UNITY", "number 13"},
        {"return SpyMission.SPYMISSION_MAX", "number 14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
}

// Each modifier constant is the data-file key of the type at its index,
// upper-cased, but for the keys the scripts spell their own way.
TEST_F(LuaPoliticsTest, ModifierConstantsAreTheIndicesOfTheModifierTypes)
{
    // Add an entry here only when scripts depend on a spelling that differs from the data-file
    // key. Any other mismatch makes the test fail.
    const std::vector<std::pair<int, std::string>> ownSpellings = {
        {kModifierPartisanEfficiency, "_MODIFIER_PARTISAN_EFFICENCY_"},
    };
    // Officer recruitment has to be the last constant. A modifier type added after it needs a
    // constant and a change here.
    ASSERT_EQ(GetModifierConstantCount(), kModifierOfficerRecruitment + 1);
    for (int index = 0; index < GetModifierConstantCount(); ++index) {
        const std::string name = GetModifierConstantName(index);
        EXPECT_EQ(Run("return CModifier." + name), "number " + std::to_string(index)) << name;
        std::string key = GetKeywordText(GetModifierDefinition(index)->GetKeywordToken()).GetString();
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, and plain char may be signed.
        for (char& letter : key)
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        // A key "ic" becomes "_MODIFIER_IC_". The loop below replaces this text for an index that
        // has its own spelling.
        std::string expected = "_MODIFIER_" + key + "_";
        for (const auto& [own, spelling] : ownSpellings) {
            if (own == index)
                expected = spelling;
        }
        EXPECT_EQ(name, expected) << index;
    }
}

TEST_F(LuaPoliticsTest, MissionsAreAllowedAtHomeOrAbroadByKind)
{
    struct Case
    {
        int mission;
        int actor;
        int target;
        bool allowed;
    };
    // Each row holds mission, actor, target and the expected answer. Equal actor and target mean a
    // mission at home. Mission 3 is refused at home and allowed abroad, 11 is the other way round,
    // and 0, which is no mission, is refused at home. The value 14 equals SPYMISSION_MAX and is
    // allowed in both rows.
    const Case cases[] = {
        {1, 1, 1, true},  {3, 1, 1, false}, {3, 1, 2, true},  {11, 1, 2, false}, {11, 1, 1, true},
        {13, 1, 1, true}, {5, 1, 2, true},  {0, 1, 1, false}, {14, 1, 2, true},  {14, 1, 1, true},
    };
    for (const Case& c : cases) {
        // The third row, for example, becomes "return CSpyPresence.MissionAllowed(3, Tag(1),
        // Tag(2))".
        const std::string code = "return CSpyPresence.MissionAllowed(" + std::to_string(c.mission) + ", Tag("
                                 + std::to_string(c.actor) + "), Tag(" + std::to_string(c.target) + "))";
        EXPECT_EQ(Run(code), c.allowed ? "boolean true" : "boolean false") << code;
    }
}

TEST_F(LuaPoliticsTest, NullItemsAreNotValidAndRealOnesAre)
{
    struct Case
    {
        const char* code;
        const char* result;
    };
    // Both counts include the null entry at index 0, so two loaded laws give 3 and one loaded
    // group gives 2. Going from group A to its faction and back has to give an equal group.
    const Case cases[] = {
        {"return NullLaw():IsValid()", "boolean false"},
        {"return NullLawGroup():IsValid()", "boolean false"},
        {"return NullGovernment():IsValid()", "boolean false"},
        {"return NullFaction():IsValid()", "boolean false"},
        {"return CLawDataBase.GetLaw(0):IsValid()", "boolean false"},
        {"return CLawDataBase.GetLaw(2):IsValid()", "boolean true"},
        {"return CLawDataBase.GetLaw(2):GetKey()", "userdata censored_press"},
        {"return CLawDataBase.GetLaw(2):GetIndex()", "number 2"},
        {"return CLawDataBase.GetLaw(2):GetGroup():GetKey()", "userdata press"},
        {"return CLawDataBase.GetLaw(1):GetGroup():GetIndex()", "number 1"},
        {"return CLawDataBase.GetNumberOfLaws()", "number 3"},
        {"return CLawDataBase.GetNumberOfLawGroups()", "number 2"},
        {"return CLawDataBase.GetLawGroup(0):IsValid()", "boolean false"},
        {"return CLawDataBase.GetLawGroup(1):GetKey()", "userdata press"},
        {"return NullGovernment() == NullGovernment()", "boolean true"},
        {"return Group('A'):GetFaction():IsValid()", "boolean true"},
        {"return Group('A'):GetFaction():GetTag()", "userdata axis"},
        {"return Group('A'):GetFaction():GetIdeologyGroup() == Group('A')", "boolean true"},
        {"return Group('B'):GetFaction():IsValid()", "boolean false"},
        {"return Group('A') == Group('B')", "boolean false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
}

// An empty faction still answers each call: the leader is a tag that is not valid, the progress is
// zero and the loop over members runs no rounds. Scripts therefore need no check for members
// first.
TEST_F(LuaPoliticsTest, AFactionWithoutMembersHasNoLeader)
{
    EXPECT_EQ(Run("return Group('A'):GetFaction():GetFactionLeader():IsValid()"), "boolean false");
    EXPECT_EQ(Run("return Group('A'):GetFaction():GetNumberOfMembers()"), "number 0");
    EXPECT_EQ(Run("return Group('A'):GetFaction():GetNormalizedProgress()"), "userdata 0");
    EXPECT_EQ(Run("local n = 0 for member in Group('A'):GetFaction():GetMembers() do n = n + 1 end return n"),
              "number 0");
}

TEST_F(LuaPoliticsTest, TheLawDataBaseWalksItsLawsAndGroupsInOrder)
{
    // The null law and the null group stand first.
    EXPECT_EQ(Run("local valid = '' for law in CLawDataBase.GetLawList() do valid = valid .. tostring(law:IsValid()) "
                  ".. ' ' end return valid"),
              "string false true true ");
    // The key arrives as an object, so its characters are taken with GetCharPtr before the ..
    // operator joins them.
    EXPECT_EQ(Run("local keys = '' for law in CLawDataBase.GetLawList() do keys = keys .. law:GetKey():GetCharPtr() "
                  ".. ' ' end return keys"),
              "string noLaw free_press censored_press ");
    EXPECT_EQ(Run("local n = 0 for group in CLawDataBase.GetGroups() do n = n + 1 end return n"), "number 2");
}

TEST_F(LuaPoliticsTest, AlignmentDistancesAreSquaredFromTheGroupsCorners)
{
    // GetPosition gives Lua two results, not one point object, so the chunk has to take both.
    EXPECT_EQ(Run("local x, y = Group('B'):GetPosition() return tostring(x) .. ' ' .. tostring(y)"),
              "string 30 40");
    EXPECT_EQ(Run("return Alignment():GetDistanceFrom(Group('A'))"), "userdata 0");
    // The distance is left squared, 30 * 30 + 40 * 40 = 2500, and no root is taken. Scripts that
    // compare it with a plain distance have to square that first.
    EXPECT_EQ(Run("return Alignment():GetDistanceFrom(Group('B'))"), "userdata 2500");
    // One step along x from A gives 1. Setting the position outright does not count as drift, so
    // the last drift towards B stays 0.
    g_alignment.SetPosition({CFixedPoint(1), CFixedPoint()});
    EXPECT_EQ(Run("return Alignment():GetDistanceFrom(Group('A'))"), "userdata 1");
    EXPECT_EQ(Run("return Alignment():GetLastDrift(Group('B'))"), "userdata 0");
}

TEST_F(LuaPoliticsTest, StocksAndSpiesReadTheirFields)
{
    g_goods.Set(kGoodsMetal, CFixedPoint(12.5f));
    g_spies.SetPriority(2);
    // The modifier and rule are untouched, so they show the defaults: zero and false.
    EXPECT_EQ(Run("return Modifier():GetValue(CModifier._MODIFIER_IC_)"), "userdata 0");
    EXPECT_EQ(Run("return Rule():GetValue(CRule._RULE_LIMITED_WAR_)"), "boolean false");
    EXPECT_EQ(Run("return Goods():Get(CGoodsPool._METAL_)"), "userdata 12.5");
    // Two different values show that GetValue picks by ideology, and 30 + 20 = 50 checks the sum.
    m_parties->SetValue(*Ideology("a1"), CFixedPoint(30), kCauseHistory);
    m_parties->SetValue(*Ideology("a2"), CFixedPoint(20), kCauseHistory);
    EXPECT_EQ(Run("return Parties():GetValue(Ideology('a2'))"), "userdata 20");
    EXPECT_EQ(Run("return Parties():CalculateTotalSum()"), "userdata 50");
    EXPECT_EQ(Run("return Ideology('a1'):GetGroup() == Group('A')"), "boolean true");
    EXPECT_EQ(Run("return Spies():GetPriority()"), "number 2");
    EXPECT_EQ(Run("return Spies():GetMission()"), "number 0");
    // The priority is read again after the mission changes, to show that the two fields do not
    // disturb each other.
    g_spies.SetMission(SPYMISSION_TECH);
    EXPECT_EQ(Run("return Spies():GetPriority()"), "number 2");
    EXPECT_EQ(Run("return Spies():GetMission()"), "number 3");
}

TEST_F(LuaPoliticsTest, IndexesOutsideTheTablesRaiseAnErrorAtTheScriptLine)
{
    // Each chunk fails on its second line. The indexes lie just outside where possible: law 3 when
    // the last is 2, good 7 when the last is 6, and -1 below the start. The modifier case asks for
    // 15 + 100 = 115. In the last case the law exists and the error comes from ValidFor.
    const char* const cases[] = {
        "local law = 3\nreturn CLawDataBase.GetLaw(law)",
        "local group = -1\nreturn CLawDataBase.GetLawGroup(group)",
        "local goods = Goods()\nreturn goods:Get(7)",
        "local goods = Goods()\nreturn goods:Get(-1)",
        "local m = CModifier._MODIFIER_IC_\nreturn Modifier():GetValue(m + 100)",
        "local m = Modifier()\nreturn m:GetValue(-1)",
        "local r = Rule()\nreturn r:GetValue(4)",
        "local parties = Parties()\nreturn parties:GetValue(Stranger())",
        "local tag = Tag(1)\nreturn CLawDataBase.GetLaw(1):ValidFor(tag)",
    };
    for (const char* code : cases) {
        // One recorder for each chunk, so that exactly one logged line can be demanded; a second
        // message for the same failure would fail the test.
        CLogRecorder log;
        EXPECT_EQ(Run(code), "error") << code;
        const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
        ASSERT_EQ(lines.size(), 1u) << code;
        EXPECT_THAT(lines[0], StartsWith("LUA Error: test.lua:2: ")) << code;
    }
}

} // namespace
