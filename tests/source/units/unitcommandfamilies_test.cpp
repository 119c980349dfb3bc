/*
 * Tests the commands that rename, merge, attach, lend, lead and plan for units. A command is built
 * from live objects, or read from text, and then passes up to three gates: IsValid judges its
 * contents against the current game, IsAllowedFrom judges the sending machine, and Execute changes
 * the world. Levels count downwards from 0, a theatre, through 3, a corps, to 4, a division.
 * Commands refer to units and leaders by id, so the fixture registers whatever it makes. The last
 * test stands apart from the fixture and checks the numbers under which commands are created from
 * a stream.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/commandtable.h"
#include "source/game/idcounters.h"
#include "source/game/player.h"
#include "source/units/hierarchycommands.h"
#include "source/units/leader.h"
#include "source/units/leadercommands.h"
#include "source/units/organisationcommands.h"
#include "source/units/plancommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/transportcommands.h"
#include "source/units/unit.h"
#include "source/units/unitcommands.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace
{

// The senders differ in machine id and in the host flag. The client's id is also given to a player
// in the test of foreign units, which is what ties that sender to a country.
constexpr CCommandSender kHost{1, true};
constexpr CCommandSender kClient{2, false};

// German and French units in the test world; the sub-unit database holds
// the headquarters brigade's type and one other.
class UnitCommandFamiliesTest : public COrderWorldTest
{
protected:
    // The types come first, so that the countries' technology covers them.
    void SetUp() override
    {
        // The file lives only as long as this method, which is enough since the database is loaded
        // before it ends. Two types are the least the tests need: they set the count at index 1
        // and also try a list one entry short.
        CTempDirectory directory;
        WriteFileBytes(directory / "types.txt",
                       "hq_brigade = { type = land max_strength = 100 build_cost_manpower = 10 }\n"
                       "infantry_brigade = { type = land max_strength = 3 build_cost_manpower = 4 }\n");
        GetSubUnitDataBase().LoadFile(*OpenDataFile((directory / "types.txt").c_str()));
        COrderWorldTest::SetUp();
        // Both countries start under the AI, and for those the host may act. A test that needs a
        // country led by a client has to change the controller itself.
        GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
        GetCurrentGameState().SetController(Tag(kFra), CGameState::kAIController);
    }
    void TearDown() override
    {
        // The world goes first, because its brigades still refer to types held by the database.
        COrderWorldTest::TearDown();
        FreeSubUnitDataBase();
    }

    // A registered army of the country at the level, deleted with its country.
    CArmy& Army(int country, int province, int level) { return Registered(new CArmy(level), country, province); }

    CNavy& Fleet(int country, int province) { return Registered(new CNavy(), country, province); }

    // Takes a bare new, since AddUnit hands the unit over to the country; a test must not delete
    // it. The identity is registered last, and without it a command could not find the unit again
    // by its id.
    template <class TUnit>
    TUnit& Registered(TUnit* unit, int country, int province)
    {
        Place(*unit, country, province);
        Country(country).AddUnit(unit);
        RegisterUnitIdentity(*unit);
        return *unit;
    }

    // Makes a leader that belongs to the fixture and is not added to the country's list, unlike
    // one made by the create command. The vector is destroyed with the fixture, after TearDown, so
    // the references given out last for the whole test.
    CLeader& Leader(int country, int rank, int type)
    {
        auto* leader = new CLeader();
        leader->AssignNewId();
        leader->SetCountryTag(Tag(country));
        leader->SetRank(rank);
        leader->SetType(type);
        m_leaders.emplace_back(leader);
        return *leader;
    }

    // The command read back from its written form, text or binary, writes
    // the same again.
    template <class TCommand>
    void ExpectCarriedAlike(TCommand command, bool binary)
    {
        // The two written forms are compared, not the objects, so commands need no equality of
        // their own. A field that is written but not read back shows up only if its value differs
        // from the default, which is why the callers fill in real values. The copy starts out
        // default-constructed, as a received command does before it is read.
        const std::string written = WriteNamedBlock("command", command, binary);
        TCommand copy;
        ReadBlockBytes(copy, written, binary);
        EXPECT_EQ(WriteNamedBlock("command", copy, binary), written) << written;
    }

    std::vector<std::unique_ptr<CLeader>> m_leaders;
};

TEST_F(UnitCommandFamiliesTest, CommandsWithTheirFieldsReadBackAsWrittenInTextAndBinary)
{
    CArmy& corps = Army(kGer, kRiverbend, 3);
    CArmy& division = Army(kGer, kRiverbend, 4);
    CList<int> path;
    path.AddTail(kMidfield);
    path.AddTail(kSandreach);
    CList<CObjective> objectives;
    objectives.AddTail(CObjective(kMidfield, 3, true, 0));
    CList<CUnit*> units;
    units.AddTail(&corps);
    units.AddTail(&division);
    // Force lists hold one count for each type in the database, so the size has to be taken from
    // there and not written as a number.
    CArray<int> forces;
    forces.SetSize(GetSubUnitDataBase().GetCount());
    forces.SetAt(1, 4);
    CSubUnit& brigade = *division.GetSubUnitList().GetHeadData();
    CLeader& leader = Leader(kGer, 2, CLeader::kLand);
    for (bool binary : {false, true}) {
        ExpectCarriedAlike(CRenameUnitCommand(division, "Erste"), binary);
        ExpectCarriedAlike(CRenameSubUnitCommand(brigade, "Zweite"), binary);
        ExpectCarriedAlike(CMergeCommand(units), binary);
        ExpectCarriedAlike(CReinforceCommand(units), binary);
        ExpectCarriedAlike(CAttachUnitCommand(division, corps), binary);
        ExpectCarriedAlike(CCreateHigherCommand(division), binary);
        ExpectCarriedAlike(CCreateNewHQCommand(Tag(kGer), kMidfield, 2), binary);
        ExpectCarriedAlike(CTransferSubUnitCommand(corps.GetID(), brigade, true), binary);
        ExpectCarriedAlike(CSetCommandLevel(division, 3), binary);
        ExpectCarriedAlike(CSetPlanAxisCommand(corps, path, path), binary);
        ExpectCarriedAlike(CSetPlanForcesCommand(corps, forces, forces), binary);
        ExpectCarriedAlike(CSetPlanOpsAreaCommand(corps, path), binary);
        ExpectCarriedAlike(CSetPlanObjectivesCommand(corps, objectives), binary);
        ExpectCarriedAlike(CSetPlanAttributesCommand(corps, true, 2, CFixedPoint(3), CFixedPoint(-1)), binary);
        ExpectCarriedAlike(CSetAIParamCommand(division, kMidfield, kRiverbend), binary);
        ExpectCarriedAlike(CSendExpeditionCommand(corps, Tag(kFra)), binary);
        ExpectCarriedAlike(CCreateLeaderCommand(Tag(kGer), 2, CLeader::kLand), binary);
        ExpectCarriedAlike(CAssignLeaderCommand(corps, leader), binary);
        ExpectCarriedAlike(CPromoteLeaderCommand(leader, true), binary);
    }
    // The key is searched from the front and from the back. Two different positions prove that it
    // occurs more than once; a single entry would give the same position twice.
    const std::string merge = WriteNamedBlock("c", *std::make_unique<CMergeCommand>(units));
    EXPECT_NE(merge.find("unit"), merge.rfind("unit")) << "one unit entry each, under one key";
    const std::string assign = WriteNamedBlock("c", *std::make_unique<CAssignLeaderCommand>(corps, *GetNullLeader()));
    EXPECT_EQ(assign.find("leader"), std::string::npos) << "the null leader is not written";
}

TEST_F(UnitCommandFamiliesTest, AHeadquartersAboveADivisionIsACorpsAndTheUnitGoesUnderIt)
{
    CArmy& division = Army(kGer, kRiverbend, 4);
    // The new headquarters takes men from the country. Its type costs 10 at full strength and it
    // is raised at a twentieth, so 0.5 is drawn, which is 500 raw, and 9.5 of these 10 remain.
    Country(kGer).SetManpower(CFixedPoint(10));
    CCreateHigherCommand command(division);
    ASSERT_TRUE(command.IsValid());
    EXPECT_TRUE(command.IsAllowedFrom(kHost));
    command.Execute();
    CUnit* parent = division.GetParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetLevel(), 3);
    EXPECT_TRUE(parent->IsArmy());
    const CSubUnit& brigade = *parent->GetSubUnitList().GetHeadData();
    EXPECT_EQ(brigade.GetStrength(), brigade.GetMaxStrength(true) / CFixedPoint(20));
    EXPECT_EQ(Country(kGer).GetManpower(), CFixedPoint(10) - CFixedPoint::FromRawSaturated(500))
        << "a twentieth of the type's men";
    // The command carries two ids fixed before it runs, the first for the unit and the next for
    // its brigade. If the unit gets 7, the brigade gets 8.
    EXPECT_EQ(brigade.GetID().number, parent->GetID().number + 1) << "the second reserved id";
    EXPECT_TRUE(Country(kGer).IsNameUsed(brigade.GetName())) << "as in a game loaded from a save";

    // Two reasons now speak against a repeat, and the same command object is asked on purpose:
    // validity is judged afresh against the present state and not remembered from the first time.
    EXPECT_FALSE(command.IsValid()) << "its ids are taken now, and the unit has a parent";
}

TEST_F(UnitCommandFamiliesTest, HeadquartersCommandsRefuseTakenIdsBadLevelsAndLandlessProvinces)
{
    Army(kGer, kRiverbend, 4);
    // With men at hand, a shortage cannot be what makes the commands below invalid.
    Country(kGer).SetManpower(CFixedPoint(10));
    CArmy& theatre = Army(kGer, kRiverbend, 0);
    EXPECT_FALSE(CCreateHigherCommand(theatre).IsValid()) << "nothing above a theatre";

    struct Case
    {
        int location;
        int level;
        const char* why;
    };
    // Each row spoils one argument and keeps the other acceptable. Province ids stop below
    // kProvinceCount, so that value is the first one past the end.
    for (const Case& c : {Case{kOpenSea, 2, "at sea"}, Case{kMidfield, 5, "a fleet's level"},
                          Case{kMidfield, -1, "below a theatre"}, Case{kProvinceCount, 2, "off the map"}})
        EXPECT_FALSE(CCreateNewHQCommand(Tag(kGer), c.location, c.level).IsValid()) << c.why;
    EXPECT_FALSE(CCreateNewHQCommand(Tag(kReb), kMidfield, 2).IsValid()) << "the rebels";

    CCreateNewHQCommand hq(Tag(kGer), kMidfield, 0);
    EXPECT_TRUE(hq.IsAllowedFrom(kHost));
    EXPECT_FALSE(hq.IsAllowedFrom(kClient)) << "neither the country nor the ids are the client's";
    // The ids come from the command and not from Execute, so running it twice would give two units
    // the same identity. IsValid has to notice this once they are in use.
    hq.Execute();
    EXPECT_FALSE(hq.IsValid()) << "a second execution would reuse the ids";
}

TEST_F(UnitCommandFamiliesTest, ToggledObjectivesAndPlanSwitches)
{
    CArmy& corps = Army(kGer, kRiverbend, 3);
    CTogglePlanObjectiveCommand toggle(corps, kMidfield);
    toggle.Execute();
    const CObjective* objective = corps.GetPlan().FindObjective(kMidfield);
    ASSERT_NE(objective, nullptr);
    // The command names only a province; the priority, the hold flag and the invasion value are
    // what it fills in for itself.
    EXPECT_EQ(objective->GetPriority(), 400);
    EXPECT_TRUE(objective->IsHold());
    EXPECT_EQ(objective->GetInvasion(), 0);
    // The same command object works both ways: it looks for the province in the plan, adds an
    // objective if there is none and removes the one it finds.
    toggle.Execute();
    EXPECT_TRUE(corps.GetPlan().GetObjectives().IsEmpty());
    EXPECT_FALSE(CTogglePlanObjectiveCommand(corps, 0).IsValid());

    // Removed while the objectives are walked: marked, no longer found.
    toggle.Execute();
    corps.GetPlan().GetObjectives().BeginWalk();
    toggle.Execute();
    EXPECT_EQ(corps.GetPlan().FindObjective(kMidfield), nullptr);
    // The entry stays linked so that a walk in progress keeps its place. The size therefore still
    // counts it, while a search passes over it, until RemoveMarked takes it out.
    EXPECT_EQ(corps.GetPlan().GetObjectives().GetSize(), 1);
    corps.GetPlan().GetObjectives().RemoveMarked();
    EXPECT_TRUE(corps.GetPlan().GetObjectives().IsEmpty());

    CSetPlanAttributesCommand on(corps, true, 2, CFixedPoint(3), CFixedPoint(-1));
    on.Execute();
    // The marked entry is gone by now, so this toggle adds the objective again. Otherwise the
    // switch-off below would have an empty list to clear and would prove nothing about it.
    toggle.Execute();
    EXPECT_TRUE(corps.GetPlan().IsActive());
    EXPECT_EQ(corps.GetPlan().GetStance(), 2);
    EXPECT_EQ(corps.GetPlan().GetOurPower(), CFixedPoint(3));
    CActivateUnitPlanCommand(corps, false).Execute();
    EXPECT_FALSE(corps.GetPlan().IsActive());
    EXPECT_TRUE(corps.GetPlan().GetObjectives().IsEmpty()) << "switching off clears the plan";
    EXPECT_EQ(corps.GetPlan().GetStance(), CUnitPlan::kStanceDefend);
    EXPECT_EQ(corps.GetPlan().GetOurPower(), CFixedPoint());
}

TEST_F(UnitCommandFamiliesTest, PlanListsMustNameMapProvincesAndForcesEveryType)
{
    CArmy& corps = Army(kGer, kRiverbend, 3);
    CArray<int> full;
    full.SetSize(GetSubUnitDataBase().GetCount());
    CArray<int> shorter;
    shorter.SetSize(GetSubUnitDataBase().GetCount() - 1);
    EXPECT_TRUE(CSetPlanForcesCommand(corps, full, full).IsValid());
    EXPECT_FALSE(CSetPlanForcesCommand(corps, shorter, full).IsValid()) << "a short min";
    CArray<int> negative = full;
    // The bad count sits in the last slot, so a check that looked only at the first entries would
    // not pass this test.
    negative.SetAt(negative.GetSize() - 1, -1);
    EXPECT_FALSE(CSetPlanForcesCommand(corps, full, negative).IsValid()) << "a count below zero";
    CList<int> area;
    area.AddTail(kMidfield);
    EXPECT_TRUE(CSetPlanOpsAreaCommand(corps, area).IsValid());
    // One bad entry condemns the whole list, even though the province before it was accepted a
    // moment ago.
    area.AddTail(0);
    EXPECT_FALSE(CSetPlanOpsAreaCommand(corps, area).IsValid());
    // A transport province may be 0, unlike a province in the lists or an objective to toggle.
    // Only a value past the map is refused.
    EXPECT_TRUE(CSetPlanTransportStateCommand(corps, 0, kMidfield).IsValid());
    EXPECT_FALSE(CSetPlanTransportStateCommand(corps, kProvinceCount, 0).IsValid());

    // The unit reference is good, so the refusal has to come from the plan: its min list holds one
    // count where the database has two types. The fault does not stop the reading; it is
    // remembered and makes the command invalid.
    CUnitPlanCommand faulty;
    ReadBlockBytes(faulty, "c = { unit = { id = " + std::to_string(corps.GetID().number) +
                               " type = 41 } plan = { min = { 1 } } }");
    EXPECT_FALSE(faulty.IsValid()) << "a plan read with a fault";
}

TEST_F(UnitCommandFamiliesTest, ReferencesResolveByKindAndMergeListsNameEachUnitOnce)
{
    CArmy& first = Army(kGer, kRiverbend, 4);
    CArmy& second = Army(kGer, kRiverbend, 4);
    CLeader& leader = Leader(kGer, 2, CLeader::kLand);
    // The id belongs to an object that exists, the leader. The lookup must therefore fail on the
    // kind of object and not because nothing was found.
    CRenameSubUnitCommand named;
    ReadBlockBytes(named, "c = { sub_unit = { id = " + std::to_string(leader.GetID().number) +
                              " type = 37 } name = \"X\" }");
    EXPECT_FALSE(named.IsValid()) << "a leader is no brigade";
    // Names must stay on one line and have a length limit, which 65 characters exceed. The unit
    // itself is a valid one, so only the name can be at fault.
    EXPECT_FALSE(CRenameUnitCommand(first, "two\nlines").IsValid());
    EXPECT_FALSE(CRenameUnitCommand(first, CString(std::string(65, 'a').c_str())).IsValid());

    // The repeated unit is not next to its first entry, so comparing neighbours would miss it.
    CList<CUnit*> twice;
    twice.AddTail(&first);
    twice.AddTail(&second);
    twice.AddTail(&first);
    CMergeCommand doubled(twice);
    EXPECT_FALSE(doubled.IsValid());
    // Execute is called on an invalid command on purpose, since it must guard itself. The first
    // army still has just its own brigade, so nothing was merged.
    doubled.Execute();
    EXPECT_EQ(first.GetSubUnitCount(), 1);
    EXPECT_FALSE(CReinforceCommand(twice).IsValid());
    EXPECT_FALSE(CReinforceCommand(CList<CUnit*>()).IsValid());
}

TEST_F(UnitCommandFamiliesTest, LeadersAreCreatedGenericAndRankedWithinOneToFour)
{
    CCreateLeaderCommand create(Tag(kGer), 3, CLeader::kLand);
    ASSERT_TRUE(create.IsValid());
    // The number has to be read before Execute, which uses it up. It is the only handle on the new
    // leader, because the command returns nothing.
    const int next = GetNextLeaderId();
    create.Execute();
    auto* made = dynamic_cast<CLeader*>(LookupPersistentObject(CID{CLeader::kIdType, static_cast<unsigned>(next)}));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Country(kGer).GetLeaders().Contains(made)) << "the country owns what it made";
    EXPECT_EQ(made->GetName(), "Mr Generic");
    EXPECT_EQ(made->GetSkill(), 1);
    EXPECT_EQ(made->GetMaxSkill(), 5);
    EXPECT_EQ(made->GetLoyalty(), CFixedPoint(1));
    EXPECT_EQ(made->GetRank(), 3);
    // Each command breaks one rule: the rebels get no leaders, the rank ends at 4, the type 3 is
    // not accepted, and the country must not be null. The cast is there because elements of an
    // initializer list are const while IsValid is not a const method.
    for (const auto& bad : {CCreateLeaderCommand(Tag(kReb), 1, 0), CCreateLeaderCommand(Tag(kGer), 5, 0),
                            CCreateLeaderCommand(Tag(kGer), 1, 3), CCreateLeaderCommand(CCountryTag(), 1, 0)})
        EXPECT_FALSE(const_cast<CCreateLeaderCommand&>(bad).IsValid());

    // The flag gives the direction: with false the rank goes up, with true it goes down. From 4
    // only the way down is open, and from 1 the way down is closed.
    CLeader& top = Leader(kGer, 4, CLeader::kLand);
    EXPECT_FALSE(CPromoteLeaderCommand(top, false).IsValid()) << "rank 4 with upper no";
    EXPECT_TRUE(CPromoteLeaderCommand(top, true).IsValid());
    CLeader& low = Leader(kGer, 1, CLeader::kLand);
    EXPECT_FALSE(CPromoteLeaderCommand(low, true).IsValid());

    // Toggling twice and comparing with the value read beforehand keeps the test independent of
    // the country's default setting.
    CToggleAutoAssignLeadersCommand toggle(Tag(kGer));
    const bool before = Country(kGer).IsAutoAssigningLeaders();
    toggle.Execute();
    toggle.Execute();
    EXPECT_EQ(Country(kGer).IsAutoAssigningLeaders(), before);
}

TEST_F(UnitCommandFamiliesTest, ACorpsSentAbroadTakesItsDivisionsAlongAndComesHome)
{
    CArmy& corps = Army(kGer, kRiverbend, 3);
    CArmy& first = Army(kGer, kRiverbend, 4);
    CArmy& second = Army(kGer, kRiverbend, 4);
    // The call is made on the child and takes the parent: the division goes under the corps, not
    // the other way round.
    first.AttachChild(corps);
    second.AttachChild(corps);
    CSendExpeditionCommand lend(corps, Tag(kFra));
    ASSERT_TRUE(lend.IsValid());
    // The command names only the corps, and the divisions follow through the hierarchy. The
    // borrower becomes the owner and the lender is kept as the expeditionary owner, while the
    // links between the three units survive the change of country.
    lend.Execute();
    for (CUnit* unit : {static_cast<CUnit*>(&corps), static_cast<CUnit*>(&first), static_cast<CUnit*>(&second)}) {
        EXPECT_EQ(unit->GetOwner(), Tag(kFra));
        EXPECT_EQ(unit->GetExpeditionaryOwner(), Tag(kGer));
    }
    EXPECT_EQ(first.GetParent(), &corps);
    EXPECT_EQ(second.GetParent(), &corps);
    EXPECT_EQ(corps.GetChildren().GetSize(), 2);

    // Sending the corps to its lender is the way home. The expeditionary owner is then emptied and
    // not set to the owner, so a null tag is what marks a unit that is not on loan.
    CSendExpeditionCommand back(corps, Tag(kGer));
    back.Execute();
    EXPECT_EQ(corps.GetOwner(), Tag(kGer));
    EXPECT_TRUE(corps.GetExpeditionaryOwner().IsNull());
    EXPECT_EQ(first.GetParent(), &corps);
}

TEST_F(UnitCommandFamiliesTest, AClientMayNotCommandAnotherCountrysUnits)
{
    CArmy& german = Army(kGer, kRiverbend, 4);
    CArmy& french = Army(kFra, kRiverbend, 3);
    // The player links the client's machine to France. The controller must be changed as well:
    // this takes France away from the host, which could act for it while the AI was in charge.
    CPlayer player("Bert", kClient.machineId);
    player.tag = Tag(kFra);
    GetCurrentGameState().AddPlayer(player);
    GetCurrentGameState().SetController(Tag(kFra), CGameState::kRemoteController);

    EXPECT_TRUE(CToggleReinforceCommand(french).IsAllowedFrom(kClient));
    EXPECT_FALSE(CToggleReinforceCommand(german).IsAllowedFrom(kClient));
    // The two units belong to countries led by different machines, so neither sender has both, and
    // the command is refused to client and host alike.
    EXPECT_FALSE(CAttachUnitCommand(german, french).IsAllowedFrom(kClient)) << "both sides count";
    EXPECT_FALSE(CAttachUnitCommand(german, french).IsAllowedFrom(kHost));
    EXPECT_FALSE(CCreateLeaderCommand(Tag(kGer), 1, 0).IsAllowedFrom(kClient));
    EXPECT_TRUE(CCreateLeaderCommand(Tag(kFra), 1, 0).IsAllowedFrom(kClient));
    // The army is the client's own, so the refusal comes from the last argument alone.
    CTransferSubUnitCommand clientOnly(french.GetID(), *french.GetSubUnitList().GetHeadData(), true);
    EXPECT_FALSE(clientOnly.IsAllowedFrom(kClient)) << "a transfer for the clients alone";
    EXPECT_EQ(CToggleReinforceCommand(french).GetActingCountryIndex(), kFra);

    CArmy& secondFrench = Army(kFra, kRiverbend, 2);
    CList<CUnit*> frenchPair;
    frenchPair.AddTail(&french);
    frenchPair.AddTail(&secondFrench);
    // The client's own army stands first and the foreign one second, so a check that stopped at
    // the first unit would wrongly let this through.
    CList<CUnit*> mixed;
    mixed.AddTail(&french);
    mixed.AddTail(&german);
    EXPECT_TRUE(CMergeCommand(frenchPair).IsAllowedFrom(kClient));
    EXPECT_TRUE(CReinforceCommand(frenchPair).IsAllowedFrom(kClient));
    EXPECT_FALSE(CMergeCommand(frenchPair).IsAllowedFrom(kHost)) << "the host does not lead France";
    EXPECT_FALSE(CMergeCommand(mixed).IsAllowedFrom(kClient)) << "every unit of the list counts";
    EXPECT_FALSE(CReinforceCommand(mixed).IsAllowedFrom(kClient));
    EXPECT_FALSE(CMergeCommand(CList<CUnit*>()).IsAllowedFrom(kClient)) << "an empty list acts for nobody";

    // Loading involves two units, so both fleets lie with the armies and the cases swap one party
    // at a time. Only the pair that is French throughout is allowed.
    CNavy& frenchFleet = Fleet(kFra, kRiverbend);
    CNavy& germanFleet = Fleet(kGer, kRiverbend);
    EXPECT_TRUE(CLoadArmyCommand(french, frenchFleet).IsAllowedFrom(kClient));
    EXPECT_FALSE(CLoadArmyCommand(french, germanFleet).IsAllowedFrom(kClient)) << "the carrier's country counts";
    EXPECT_FALSE(CLoadArmyCommand(german, frenchFleet).IsAllowedFrom(kClient));
    const CKovDate start = GetCurrentGameState().GetDate();
    // The two orders are the same but for the fleet, which alone decides the answer.
    EXPECT_TRUE(CSetOrderCommand(frenchFleet, kKeywordPatrol, kOpenSea, start, CKovDate(), CID()).IsAllowedFrom(kClient));
    EXPECT_FALSE(CSetOrderCommand(germanFleet, kKeywordPatrol, kOpenSea, start, CKovDate(), CID()).IsAllowedFrom(kClient));
}

} // namespace

// The ids are written out as numbers because they are what a stream carries: renumbering or
// swapping commands makes a cast give null and fails here. Keywords and commands must be
// registered before one can be created.
TEST(UnitCommandRegistry, TheUnitCommandsTypeIdsGiveTheirClasses)
{
    InitKeywordTree();
    RegisterAllCommands();
    // The reader has nothing to deliver, so the class must follow from the type id alone, and
    // creation has to cope with a command that has no contents.
    std::unique_ptr<CTokenReader> empty = MakeReader("", false);
    EXPECT_TRUE(dynamic_cast<CDisbandRegimentCommand*>(CreateCommandByType(*empty, 842).get()));
    EXPECT_TRUE(dynamic_cast<CCancelMovementCommand*>(CreateCommandByType(*empty, 554).get()));
    EXPECT_TRUE(dynamic_cast<CToggleAutoAssignLeadersCommand*>(CreateCommandByType(*empty, 1390).get()));
    EXPECT_TRUE(dynamic_cast<CSendExpeditionCommand*>(CreateCommandByType(*empty, 1765).get()));
    // The registry is shared by the whole process, so it is taken down again and does not reach
    // into other tests.
    DestroyCommandRegistry();
}
