/*
 * Exercises the tree of units: levels, attaching and detaching, walks up to a superior, counts
 * down through the children, and the rules for leaders, identities, names and AI agents. Most
 * tests build a small tree with Make and Under, change it or ask one of its units a question, and
 * compare the answer with the tree they built. The tree's links do not own anything here: the
 * fixture's vector owns the units, so a test that destroys one mid-way holds it in a pointer of
 * its own. The identity system runs from before the first unit is made until the last is gone.
 */
#include "source/units/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aiagent.h"
#include "source/game/idcounters.h"
#include "source/game/ref.h"
#include "source/units/leader.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/unitbuilder.h"

namespace {

// Holds the units of a test and the identity system they need. Units made through it all belong to
// GER, because attaching is refused between countries.
class UnitTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { InitIDSystem(0, 1); }
    void TearDown() override
    {
        // Left to the destructor, the units would go after the identity system had been shut down.
        m_units.clear();
        ShutdownIDSystem();
    }

    template <typename T, typename... Args>
    T& Make(Args... args)
    {
        auto unit = std::make_unique<T>(args...);
        unit->SetOwner(CCountryTag("GER", 1));
        T& result = *unit;
        m_units.push_back(std::move(unit));
        return result;
    }

    // Makes an army of the level and hangs it below the parent. AttachChild is called on the child
    // and takes the parent, the reverse of what its name suggests. It gives no result here, so a
    // refused attachment shows only in the child's parent.
    CArmy& Under(CUnit& parent, int level)
    {
        CArmy& child = Make<CArmy>(level);
        child.AttachChild(parent);
        return child;
    }

    // Holding pointers keeps each unit at its address while the vector grows, so the references
    // that Make returned stay valid until TearDown.
    std::vector<std::unique_ptr<CUnit>> m_units;
};

// The seven level keywords name levels 0 to 6; any other keyword level 7,
// which writes as "none".
TEST_F(UnitTreeTest, LevelsAndTheirKeywordsMapBothWays)
{
    const int tokens[] = {kKeywordTheatre, kKeywordArmygroup, kKeywordArmy, kKeywordCorps,
                          kKeywordDivision, kKeywordNavy, kKeywordAir};
    CArmy army;
    for (int level = 0; level < 7; ++level) {
        EXPECT_EQ(GetUnitLevelFromToken(tokens[level]), level);
        army.SetLevel(level);
        EXPECT_EQ(army.GetLevelToken(), tokens[level]);
    }
    for (int other : {kKeywordNone, kKeywordCountry, 0})
        EXPECT_EQ(GetUnitLevelFromToken(other), kNoUnitLevel) << other;
    // Values on either side of 0 to 6 are accepted by SetLevel and show only when the keyword is
    // asked for.
    for (int level : {-1, 7, 12}) {
        army.SetLevel(level);
        EXPECT_EQ(army.GetLevelToken(), kKeywordNone) << level;
    }
}

// A corps of two divisions with a fleet beside them.
TEST_F(UnitTreeTest, SubUnitsAreCountedDownTheTreeWithoutHeadquartersOrNonLand)
{
    CArmy& corps = Make<CArmy>(3);
    AddSubUnits(corps, 1);
    for (int divisions = 0; divisions < 2; ++divisions)
        AddSubUnits(Under(corps, 4), 3);
    CNavy& fleet = Make<CNavy>();
    AddSubUnits(fleet, 2);
    fleet.AttachChild(corps);
    // A refused attachment would be silent and would spoil the counts below, so it is ruled out
    // first.
    ASSERT_EQ(fleet.GetParent(), &corps);
    EXPECT_EQ(corps.CountSubUnitsRecursive(false, false), 8);
    EXPECT_EQ(corps.CountSubUnitsRecursive(true, false), 6);
    EXPECT_EQ(corps.CountSubUnitsRecursive(true, true), 7);
}

TEST_F(UnitTreeTest, NewArmyIsDivisionWithNullLeaderAtTheTop)
{
    CArmy army;
    EXPECT_EQ(army.GetLevel(), 4);
    EXPECT_TRUE(army.IsTopLevel());
    EXPECT_FALSE(army.HasLeader());
    EXPECT_EQ(army.GetLeader(), GetNullLeader());
    EXPECT_TRUE(army.GetChildren().IsEmpty());
    EXPECT_EQ(army.GetSupplies(), CFixedPoint(1));
    EXPECT_EQ(army.GetFuel(), CFixedPoint(1));
    EXPECT_TRUE(army.CanUpgrade());
    EXPECT_TRUE(army.CanReinforce());
    EXPECT_EQ(army.GetOrderType(), kKeywordNone);
    EXPECT_EQ(army.GetID(), CID());
    EXPECT_FALSE(army.IsRegistered());
    // Construction leaves the identity empty. AfterRead takes the counter's next number under type
    // 41 and moves the counter on by one, which is why the number is noted beforehand.
    const int next = GetNextId(kUnitIds);
    army.AfterRead();
    EXPECT_EQ(army.GetID(), (CID{41, static_cast<unsigned int>(next)}));
    EXPECT_EQ(GetNextId(kUnitIds), next + 1);
}

TEST_F(UnitTreeTest, ReferencesResolveOnlyToLiveUnits)
{
    auto army = std::make_unique<CArmy>();
    army->AfterRead();
    // The reference finds its unit through the identity that AfterRead gave, so once the unit is
    // destroyed it yields null instead of a stale pointer.
    CRef ref(army.get());
    EXPECT_EQ(ref.ResolveUnit(), army.get());
    army.reset();
    EXPECT_EQ(ref.ResolveUnit(), nullptr);
    EXPECT_EQ(ref.GetObject(), nullptr);

    CRegiment regiment;
    regiment.AfterRead();
    EXPECT_EQ(regiment.GetID().type, 41u) << "sub-units share the unit counter";
    // A regiment has an identity of the same type as a unit's, so the type number alone does not
    // tell them apart; ResolveUnit still has to answer null for an object that is no unit.
    EXPECT_EQ(CRef(&regiment).ResolveUnit(), nullptr);
    CLeader leader;
    leader.AssignNewId();
    EXPECT_EQ(CRef(&leader).ResolveUnit(), nullptr);
    EXPECT_EQ(CRef().ResolveUnit(), nullptr);
}

TEST_F(UnitTreeTest, AnIdentityHeldAlreadyIsLoggedAndReplaced)
{
    CLogRecorder log;
    CArmy first;
    first.AfterRead();
    CArmy second;
    // The second army is read with the number that the first one holds. The newcomer is the one
    // renumbered, so references to the first keep leading to it.
    ReadBlockBytes(second, "division = { id = { id = " + std::to_string(first.GetID().number) + " type = 41 } }");
    EXPECT_NE(second.GetID(), first.GetID());
    EXPECT_EQ(CRef(&first).ResolveUnit(), &first);
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
}

TEST_F(UnitTreeTest, SubUnitsKeepFallingPriorityOrder)
{
    CArmy army;
    army.SetOwner(CCountryTag("GER", 1));
    // The priorities are added out of order, so a list that merely appended would give 1, 3, 1, 2
    // instead of 3, 2, 1, 1.
    for (int priority : {1, 3, 1, 2}) {
        CSubUnitDefinition type = MakeSubUnitType({});
        ReadObjectFromText(type, "t = { priority = " + std::to_string(priority) + " }");
        AddSubUnitOf(army, type);
    }
    std::vector<int> order;
    for (const auto* node = army.GetSubUnitList().GetHead(); node; node = node->next) {
        EXPECT_EQ(node->value->GetUnit(), &army);
        order.push_back(node->value->GetDefinition().GetPriority());
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 1}));
}

TEST_F(UnitTreeTest, AttachmentRules)
{
    // An army group with five armies below it is full, so a sixth is refused.
    CArmy& armyGroup = Make<CArmy>(1);
    for (int count = 0; count < 5; ++count)
        Under(armyGroup, 2);
    EXPECT_FALSE(Make<CArmy>(2).CanAttach(armyGroup));

    // The theatre already has six army groups, one more than the limit that stopped the army group
    // above, and still takes a seventh.
    CArmy& theatre = Make<CArmy>(0);
    for (int count = 0; count < 6; ++count)
        Under(theatre, 1);
    EXPECT_TRUE(Make<CArmy>(1).CanAttach(theatre));

    CNavy& fleet = Make<CNavy>();
    // A fleet may go below a corps, level 3, but not below a division, level 4.
    EXPECT_TRUE(fleet.CanAttach(Make<CArmy>(3)));
    EXPECT_FALSE(fleet.CanAttach(Make<CArmy>(4)));
    // Fleets and air groups do not count against the land limit.
    CArmy& corps = Make<CArmy>(3);
    for (int count = 0; count < 5; ++count)
        Make<CAir>().AttachChild(corps);
    // The corps already has five children, all air groups, and still has room for a division. The
    // second corps is refused for its level, since a parent must stand higher than the child.
    EXPECT_TRUE(Make<CArmy>().CanAttach(corps));
    EXPECT_FALSE(Make<CArmy>(3).CanAttach(corps));
}

TEST_F(UnitTreeTest, AttachChildMovesAndRefusesAcrossCountriesOrLevels)
{
    CArmy& first = Make<CArmy>(3);
    CArmy& second = Make<CArmy>(3);
    CArmy& division = Under(first, 4);
    // Attaching to a new parent needs no detaching first: the old parent loses the child in the
    // same call.
    division.AttachChild(second);
    EXPECT_TRUE(first.GetChildren().IsEmpty());
    EXPECT_EQ(division.GetParent(), &second);
    EXPECT_EQ(second.GetChildren().GetSize(), 1);

    CArmy& foreign = Make<CArmy>(2);
    foreign.SetOwner(CCountryTag("ENG", 2));
    // Level 2 would be high enough for a division, so only the foreign owner stands in the way.
    // The refusal leaves the division below its former parent.
    division.AttachChild(foreign);
    CArmy& otherDivision = Make<CArmy>();
    // Both are divisions, level 4, so this one is refused for the level and stays at the top.
    otherDivision.AttachChild(division);
    EXPECT_EQ(division.GetParent(), &second);
    EXPECT_TRUE(otherDivision.IsTopLevel());

    division.DetachFromParent();
    EXPECT_TRUE(division.IsTopLevel());
    EXPECT_TRUE(second.GetChildren().IsEmpty());
}

// The tree has two branches that skip a level: a division directly below the army, without a
// corps, and a corps directly below the army group, without an army. A search by level returns the
// unit itself if it has that level, and null when the way up holds none; it does not settle for
// the next level above.
TEST_F(UnitTreeTest, WalksUpTheTree)
{
    CArmy& theatre = Make<CArmy>(0);
    CArmy& armyGroup = Under(theatre, 1);
    CArmy& army = Under(armyGroup, 2);
    CArmy& corps = Under(army, 3);
    CArmy& division = Under(corps, 4);
    CArmy& armyDivision = Under(army, 4);
    CArmy& groupCorps = Under(armyGroup, 3);
    CArmy& groupDivision = Under(groupCorps, 4);

    EXPECT_EQ(division.GetRoot(), &theatre);
    EXPECT_EQ(theatre.GetRoot(), &theatre);
    EXPECT_EQ(division.GetTheatreUnit(), &theatre);
    EXPECT_EQ(division.GetArmyGroup(), &armyGroup);
    EXPECT_EQ(theatre.GetArmyGroup(), nullptr);
    EXPECT_EQ(army.GetArmyHQ(), &army);
    EXPECT_EQ(corps.GetArmyHQ(), &army);
    EXPECT_EQ(division.GetArmyHQ(), &army);
    EXPECT_EQ(armyDivision.GetArmyHQ(), &army);
    EXPECT_EQ(groupDivision.GetArmyHQ(), nullptr);
    EXPECT_EQ(armyGroup.GetArmyHQ(), nullptr);
    EXPECT_EQ(division.GetCorps(), &corps);
    EXPECT_EQ(corps.GetCorps(), &corps);
    EXPECT_EQ(armyDivision.GetCorps(), nullptr);
}

TEST_F(UnitTreeTest, DestroyedUnitLeavesParentAndChildren)
{
    // The corps is kept out of the fixture's vector so that it can be destroyed while its parent
    // and children live on.
    auto corps = std::make_unique<CArmy>(3);
    CArmy& army = Make<CArmy>(2);
    corps->AttachChild(army);
    CArmy& first = Under(*corps, 4);
    CArmy& second = Under(*corps, 4);
    corps.reset();
    EXPECT_TRUE(army.GetChildren().IsEmpty());
    // The children are not handed on to the army above; each becomes the top of its own tree.
    EXPECT_TRUE(first.IsTopLevel());
    EXPECT_TRUE(second.IsTopLevel());
}

TEST_F(UnitTreeTest, EchelonSizes)
{
    // From level 3 upwards the size is 5 less the level, even with no sub-units: level 0 gives 5
    // and level 3 gives 2. A division goes by its sub-units instead, one giving 0 and two giving
    // 1.
    const struct {
        int level;
        int subUnits;
        int size;
    } cases[] = {{0, 0, 5}, {1, 0, 4}, {2, 0, 3}, {3, 0, 2}, {4, 1, 0}, {4, 2, 1}};
    for (const auto& c : cases) {
        CArmy unit(c.level);
        AddSubUnits(unit, c.subUnits);
        EXPECT_EQ(unit.GetEchelonSize(), c.size) << c.level << " " << c.subUnits;
    }
    EXPECT_EQ(CNavy().GetEchelonSize(), 1);
    EXPECT_EQ(CAir().GetEchelonSize(), 0);
}

TEST_F(UnitTreeTest, LeaderRules)
{
    CLeader leader;
    leader.SetType(CLeader::kLand);
    // The rank has to match exactly, neither lower nor higher: 5 less the level, but at most 4, so
    // a corps takes rank 2 and both army group and theatre take rank 4. A division also needs more
    // than one sub-unit, which is why the first two cases differ.
    const struct {
        int level;
        int subUnits;
        int rank;
        bool assignable;
    } cases[] = {
        {4, 1, 1, false}, {4, 2, 1, true}, {4, 2, 2, false}, {4, 2, 0, false}, {3, 0, 2, true},
        {3, 0, 1, false}, {2, 0, 3, true}, {1, 0, 4, true},  {0, 0, 4, true},  {0, 0, 3, false},
    };
    for (const auto& c : cases) {
        CArmy unit(c.level);
        AddSubUnits(unit, c.subUnits);
        leader.SetRank(c.rank);
        EXPECT_EQ(unit.CanAssignLeader(leader, false), c.assignable) << c.level << " " << c.rank;
    }

    // Rank 3 is kept for both leader types, so the fleet's changed answer comes from the type
    // alone.
    leader.SetRank(3);
    EXPECT_FALSE(CNavy().CanTakeLeader(leader, false));
    leader.SetType(CLeader::kSea);
    EXPECT_TRUE(CNavy().CanAssignLeader(leader, false));
    EXPECT_FALSE(CAir().CanTakeLeader(leader, false));
}

TEST_F(UnitTreeTest, ShortName)
{
    CArmy unit;
    unit.SetName("Abcdefghijk");
    // The limit includes the three dots, so 6 leaves three letters. A name of exactly the limit,
    // here 11, is not cut, and a limit of 2, too short for the dots, leaves the name whole.
    EXPECT_EQ(unit.GetShortName(6), CString("Abc..."));
    EXPECT_EQ(unit.GetShortName(2), CString("Abcdefghijk"));
    EXPECT_EQ(unit.GetShortName(11), CString("Abcdefghijk"));
    EXPECT_EQ(unit.GetShortName(10), CString("Abcdefg..."));
}

TEST_F(UnitTreeTest, AgentsAreFoundUpTheTree)
{
    CArmy& theatre = Make<CArmy>(0);
    CArmy& army = Under(theatre, 2);
    CArmy& division = Under(army, 4);
    // With no agent anywhere on the way up, both questions are answered in the negative.
    EXPECT_EQ(division.GetControllingAIUnit(), nullptr);
    EXPECT_FALSE(division.IsAIControlled());
    CAIAgent own{CCountryTag()};
    CAIAgent middle{CCountryTag()};
    CAIAgent top{CCountryTag()};
    division.SetAIUnit(&own);
    EXPECT_EQ(division.GetControllingAIUnit(), &own) << "its own while none above has one";
    army.SetAIUnit(&middle);
    theatre.SetAIUnit(&top);
    EXPECT_EQ(division.GetControllingAIUnit(), &top) << "the highest";
    EXPECT_EQ(division.FindAIUnit(), &own) << "the nearest";
    // Once its own agent is gone, the division falls back on the army's, the next one above it.
    division.SetAIUnit(nullptr);
    EXPECT_EQ(division.FindAIUnit(), &middle);
    EXPECT_TRUE(division.IsAIControlled());
    EXPECT_EQ(theatre.FindAIUnit(), &top);
}

TEST_F(UnitTreeTest, SubUnitsAreCountedByTypeDownTheTree)
{
    std::vector<CSubUnitDefinition> types;
    for (int index = 0; index < 3; ++index) {
        // The second argument is the type's index, which is also its slot in the counts below.
        types.emplace_back(CString("type") + CString::FromInt(index), index);
        types.back().SetStatistic(kStatMaxStrength, CFixedPoint(3));
    }
    CArmy& corps = Make<CArmy>(3);
    AddSubUnitOf(corps, types[0]);
    CArmy& first = Under(corps, 4);
    AddSubUnitOf(first, types[1]);
    AddSubUnitOf(first, types[1]);
    CArmy& second = Under(corps, 4);
    AddSubUnitOf(second, types[2]);
    CAIAgent agent{CCountryTag()};
    second.SetAIUnit(&agent);
    // The caller provides one slot for each type; the count adds to what is there and does not
    // clear it. The second call therefore turns 1, 2, 1 into 2, 4, 1, with nothing added for the
    // child that has an agent.
    std::vector<int> counts(3, 0);
    corps.CountSubUnitsByTypeRecursive(counts, false);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    corps.CountSubUnitsByTypeRecursive(counts, true);
    EXPECT_EQ(counts, (std::vector<int>{2, 4, 1})) << "added on; the AI-run child left out";
    // The agent is a local of this test and goes before the fixture's units do, so the pointer to
    // it is taken back first.
    second.SetAIUnit(nullptr);
}

TEST_F(UnitTreeTest, CountersShowTheFirstTypeFromIntelLevelThree)
{
    CArmy unit;
    // Even the highest level used here cannot show a type that is not there.
    EXPECT_EQ(unit.GetCounterTypeKeyForLevel(9), kUnknownCounterType) << "no sub-units";
    AddSubUnits(unit, 1);
    const struct {
        int level;
        const char* key;
    } cases[] = {{2, "unknown"}, {3, "test_brigade"}, {9, "test_brigade"}};
    for (const auto& c : cases) {
        EXPECT_EQ(unit.GetCounterTypeKeyForLevel(c.level), CString(c.key)) << c.level;
        // The call with a level leaves the unit alone; the one without reads the level stored in
        // the unit, so both have to agree.
        unit.SetIntelLevel(c.level);
        EXPECT_EQ(unit.GetCounterTypeKey(), CString(c.key)) << c.level;
    }
}

TEST_F(UnitTreeTest, EngagedWhileRetreatingOrAbleToFight)
{
    CArmy army;
    EXPECT_FALSE(army.IsEngaged()) << "no sub-units";
    army.SetRetreating(true);
    EXPECT_TRUE(army.IsEngaged());
    army.SetRetreating(false);
    AddSubUnitOf(army, MakeSubUnitType({{kStatDefaultOrganisation, 30}}));
    EXPECT_TRUE(army.IsEngaged());
    // Retreat is over by now, so the answer rests on organisation: 0.5 of the type's 30 is too
    // little to count as able to fight.
    army.GetSubUnitList().GetHeadData()->SetOrganisation(CFixedPoint(0.5f));
    EXPECT_FALSE(army.IsEngaged()) << "disorganised";
}

} // namespace
