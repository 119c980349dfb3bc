/*
 * Checks how a unit's plan steers its force: the recount, which compares target counts with the
 * brigades present under a headquarters, and the command that sets a plan's axes. The recount
 * tests fill the targets by hand and call the recount directly. The axis tests either post through
 * an offline session, where the change shows only after the session's update, or execute the
 * command on the spot. The type database, the command registry and the current idler are globals
 * shared by these tests, so the fixture has to build them in order and take them down again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/ai/unitplan.h"
#include "source/app/kovidler.h"
#include "source/game/commandtable.h"
#include "source/game/idcounters.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/plancommands.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

// While Germany is under AI control, the command test expects this sender to be accepted and the
// next one, whose second field is false, to be refused.
constexpr CCommandSender kHost{1, true};
constexpr CCommandSender kClient{2, false};

// Two armoured types, which plans count together, and infantry; an offline
// game, which hosts itself, runs the posted commands.
class UnitPlanningTest : public COrderWorldTest
{
protected:
    void SetUp() override
    {
        COrderWorldTest::SetUp();
        WriteGameFile("units/types.txt",
                      "armor_brigade = { type = land softness = 0.2 combat_width = 1 max_strength = 3 }\n"
                      "light_armor_brigade = { type = land softness = 0.4 combat_width = 1 max_strength = 3 }\n"
                      "infantry_brigade = { type = land softness = 1 combat_width = 1 max_strength = 3 }\n");
        // Clears what an earlier test may have loaded, so that the type indices come only from the
        // file just written.
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        InitKeywordTree();
        RegisterAllCommands();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }

    void TearDown() override
    {
        // The idler is a member of the fixture, so the global pointer to it is cleared before the
        // fixture is destroyed. The country then deletes its units while the types their brigades
        // were made from still exist.
        SetCurrentIdler(nullptr);
        DestroyCommandRegistry();
        Country(kGer).Reset();
        GetSubUnitDataBase().Reset();
        COrderWorldTest::TearDown();
    }

    // A registered unit of Germany at the level, in Riverbend, with one
    // brigade of each of the types; deleted by its country.
    CArmy& Unit(int level, const std::vector<const char*>& types)
    {
        auto* army = new CArmy(level);
        army->SetOwner(Tag(kGer));
        for (const char* type : types)
            AddSubUnitOf(*army, *GetSubUnitDataBase().GetSubUnit(type));
        army->SetLocation(&Province(kRiverbend));
        Country(kGer).AddUnit(army);
        RegisterUnitIdentity(*army);
        return *army;
    }

    // Below a theatre whose plan is active the recount keeps the targets
    // the theatre's agent sets.
    CArmy& UnderActiveTheatre(CArmy& unit)
    {
        // The theatre is an empty unit of level 0. The caller gets its own unit back, not the
        // theatre.
        CArmy& theatre = Unit(0, {});
        theatre.GetPlan().SetActive(true);
        unit.AttachChild(theatre);
        return unit;
    }

    static int Index(const char* type) { return GetSubUnitDataBase().GetSubUnit(type)->GetIndex(); }

    // Counts by type name, zero elsewhere.
    static CArray<int> Counts(int armor, int lightArmor, int infantry)
    {
        CArray<int> counts;
        // One slot for each type in the database, addressed by the type's index, so the counts do
        // not depend on the order of the types in the file.
        counts.SetSize(GetSubUnitDataBase().GetCount());
        counts.SetAt(Index("armor_brigade"), armor);
        counts.SetAt(Index("light_armor_brigade"), lightArmor);
        counts.SetAt(Index("infantry_brigade"), infantry);
        return counts;
    }

    // Declared before the idler, which is given a pointer to it, so the session is destroyed after
    // the idler.
    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;
};

// The light armour surplus eats into what the armour may ask for: the group
// budget is the sum of the group's shortfalls.
TEST_F(UnitPlanningTest, TheRecountSetsShortfallsPerTypeAndGroupAndWhatMayBeAsked)
{
    CArmy& corps = UnderActiveTheatre(Unit(3, {"infantry_brigade"}));
    CArmy& division = Unit(4, {"armor_brigade", "light_armor_brigade", "infantry_brigade"});
    division.AttachChild(corps);
    corps.GetPlan().SetMinForce(Counts(3, 0, 1));
    corps.GetPlan().SetOptForce(Counts(4, 0, 5));
    // The corps and the division below it hold 1 armour, 1 light armour and 2 infantry between
    // them. The first shortfall is the minimum less what is present: 3 - 1 = 2, 0 - 1 = -1 and 1 -
    // 2 = -1.
    corps.RecountSubUnitTypes();

    const int armor = Index("armor_brigade");
    const int light = Index("light_armor_brigade");
    const int infantry = Index("infantry_brigade");
    EXPECT_EQ(corps.GetFirstShortfall()[armor], 2);
    EXPECT_EQ(corps.GetFirstShortfall()[light], -1);
    EXPECT_EQ(corps.GetFirstShortfall()[infantry], -1);
    // The optimum less what is present, and less the first shortfall only where that is above
    // zero: armour 4 - 1 - 2 = 1, light armour 0 - 1 = -1, infantry 5 - 2 = 3.
    EXPECT_EQ(corps.GetSecondShortfall()[armor], 1) << "less the first shortfall";
    EXPECT_EQ(corps.GetSecondShortfall()[light], -1);
    EXPECT_EQ(corps.GetSecondShortfall()[infantry], 3);
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    ASSERT_EQ(database.GetPlanCountType(light), armor);
    // Light armour is counted under the armour's type, so that group comes to 2 + -1 = 1. Infantry
    // forms its own group and keeps its -1.
    EXPECT_EQ(corps.GetGroupShortfall()[armor], 1);
    EXPECT_EQ(corps.GetGroupShortfall()[database.GetPlanCountType(infantry)], -1);
    // Armour lacks 2 but its group only 1, so 1 may be asked for. A negative first shortfall gives
    // 0, even for the infantry with its second shortfall of 3.
    EXPECT_EQ(corps.GetAssignableCount()[armor], 1) << "limited by the group";
    EXPECT_EQ(corps.GetAssignableCount()[light], 0);
    EXPECT_EQ(corps.GetAssignableCount()[infantry], 0);
}

TEST_F(UnitPlanningTest, TheRecountFillsShortTargetsWithZeros)
{
    CArmy& corps = UnderActiveTheatre(Unit(3, {"infantry_brigade"}));
    CArray<int> shortMinimum;
    // Two slots of 7 where the database has more types. The recount keeps both and adds zeros up
    // to the type count, so the infantry's shortfall becomes 0 - 1 = -1.
    shortMinimum.SetSize(2, 7);
    corps.GetPlan().SetMinForce(shortMinimum);
    corps.RecountSubUnitTypes();
    ASSERT_EQ(corps.GetPlan().GetMinForce().GetSize(), GetSubUnitDataBase().GetCount());
    EXPECT_EQ(corps.GetPlan().GetMinForce().GetAt(1), 7);
    EXPECT_EQ(corps.GetPlan().GetMinForce().GetAt(Index("infantry_brigade")), 0);
    EXPECT_EQ(corps.GetFirstShortfall()[Index("infantry_brigade")], -1);
}

// The corps has no theatre above it here, so the recount works out the targets itself and the
// armour minimum of 3 set by hand does not survive.
TEST_F(UnitPlanningTest, OutsideAnActiveTheatreTheRecountReplacesTheTargets)
{
    CArmy& corps = Unit(3, {"infantry_brigade"});
    corps.GetPlan().SetMinForce(Counts(3, 0, 1));
    corps.RecountSubUnitTypes();
    EXPECT_EQ(corps.GetPlan().GetMinForce().GetAt(Index("armor_brigade")), 0) << "no enemy, no armour";
    EXPECT_EQ(corps.GetPlan().GetMinForce().GetSize(), GetSubUnitDataBase().GetCount());
}

// PlanAxis returning true means that a command was posted, not that the plan has changed. The path
// fills when the session's update runs the command.
TEST_F(UnitPlanningTest, AHeadquartersPlansItsAxisByCommandAndAppendsALeg)
{
    CArmy& corps = Unit(3, {"infantry_brigade"});
    CList<int> second;
    second.AddTail(kMidfield);
    corps.GetPlan().SetSecondAxis(second);
    ASSERT_TRUE(corps.PlanAxis(Province(kSandreach), false));
    EXPECT_TRUE(corps.GetPlan().GetPath().IsEmpty()) << "set by the command";
    m_session.Update();
    ASSERT_FALSE(corps.GetPlan().GetPath().IsEmpty());
    EXPECT_EQ(corps.GetPlan().GetPath().GetTailData(), kSandreach);
    const int legs = corps.GetPlan().GetPath().GetSize();
    const int first = corps.GetPlan().GetPath().GetHeadData();

    // Passing true puts the new leg behind the old axis: the head stays, the path grows and the
    // tail becomes the new target. The second axis set at the start must come through both
    // commands.
    ASSERT_TRUE(corps.PlanAxis(Province(kMidfield), true));
    m_session.Update();
    EXPECT_GT(corps.GetPlan().GetPath().GetSize(), legs);
    EXPECT_EQ(corps.GetPlan().GetPath().GetHeadData(), first) << "the old axis goes first";
    EXPECT_EQ(corps.GetPlan().GetPath().GetTailData(), kMidfield);
    EXPECT_EQ(corps.GetPlan().GetPath2().GetHeadData(), kMidfield) << "the second axis stays";

    EXPECT_FALSE(Unit(4, {"infantry_brigade"}).PlanAxis(Province(kSandreach), false)) << "a division";
    EXPECT_FALSE(Unit(3, {}).PlanAxis(Province(kSandreach), false)) << "no sub-units";
}

TEST_F(UnitPlanningTest, ThePlanAxisCommandChecksItsProvincesAndItsSender)
{
    CArmy& corps = Unit(3, {"infantry_brigade"});
    CList<int> path;
    path.AddTail(kMidfield);
    path.AddTail(kSandreach);
    CSetPlanAxisCommand command(corps, path, CList<int>());
    const std::string text = WriteToText(command);
    EXPECT_NE(text.find("path={"), std::string::npos);
    EXPECT_EQ(text.find("path2"), std::string::npos) << "an empty axis is not written";
    // A blank command filled from text has to find the corps by what was written. The text lacks
    // the closing brace of its block, so it is added for the reader.
    CSetPlanAxisCommand copy;
    ReadFromText(copy, text + "}");
    EXPECT_EQ(WriteToText(copy), text);
    ASSERT_TRUE(copy.IsValid());
    copy.Execute();
    EXPECT_EQ(corps.GetPlan().GetPath().GetTailData(), kSandreach);

    GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
    EXPECT_TRUE(command.IsAllowedFrom(kHost));
    EXPECT_FALSE(command.IsAllowedFrom(kClient));

    // The first axis stays good, so the second alone decides. The values are zero, a negative and
    // the first id past the end of the province range.
    for (const int bad : {0, -2, kProvinceCount}) {
        CList<int> second;
        second.AddTail(bad);
        EXPECT_FALSE(CSetPlanAxisCommand(corps, path, second).IsValid()) << bad;
    }
    // Built while the corps exists, the command must turn invalid once the unit is deleted. The
    // reference to the corps must not be used after that.
    CSetPlanAxisCommand stale(corps, path, CList<int>());
    GetCurrentGameState().DeleteUnit(&corps);
    EXPECT_FALSE(stale.IsValid());
}

} // namespace
