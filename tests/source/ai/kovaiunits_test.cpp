/*
 * Tests how a country's AI orders its units about and keeps agents on them. An order goes through
 * MoveUnit, which either posts a command or merely records a destination; CountPosted tells the
 * two apart. Agents and units point at each other, so the agent tests look at both ends after an
 * attachment, a takeover, a change of parent or a removal. The later tests carry this state
 * through a save, by restoring a second AI from a CSavedAIState or by loading a whole game, after
 * which the AI is looked up anew.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/net/session.h"
#include "source/ai/aisavedstate.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aisubscriber.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/vassalcommands.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/unit.h"
#include "tests/source/ai/germanaisample.h"

namespace
{

constexpr const char* kDivision = "1. Panzer-Division";
constexpr const char* kCorps = "XIX. Armeekorps";

// Germany's AI on the sample world's first day, with the panzer division
// (in Cologne, under the XIX corps) as "division" and France's first unit
// as "french" in Lua.
class KovAIUnitsTest : public CGermanAISampleTest
{
protected:
    void SetUp() override
    {
        CGermanAISampleTest::SetUp();
        m_division = FindUnit(*m_germany, kDivision);
        // A fatal failure here keeps the test body from running, so the tests use m_division
        // without checking it again.
        ASSERT_NE(m_division, nullptr);
        const CCountry* france = CCountryDataBase::GetTag("FRA").GetCountry();
        ASSERT_NE(france, nullptr);
        ASSERT_FALSE(france->GetUnits().IsEmpty());
        // The globals go in after the base set-up, which provides the state, the AI and Germany.
        // Lua gets plain pointers and owns none of these objects.
        luabind::object globals = luabind::globals(m_state);
        globals["ai"] = m_ai;
        globals["division"] = m_division;
        globals["french"] = france->GetUnits().GetHeadData();
    }

    // A land province next to the unit that it may move to.
    int NeighbourOf(const CUnit& unit) const
    {
        // 0 stands for no province, so it doubles as the mark that nothing is found yet: the first
        // fitting neighbour is kept and later ones are passed over. Callers have to check for 0
        // before they use the result as a target.
        int found = 0;
        ForEachNeighbour(*unit.GetLocationProvince(), true, [&](const CProvince& province) {
            if (found == 0 && province.IsLand() && unit.CanMoveTo(province))
                found = province.GetId();
        });
        return found;
    }

    // The game state owns the unit. A test that deletes it sets this to null.
    CUnit* m_division = nullptr;
};

TEST_F(KovAIUnitsTest, AMovedUnitSetsOutAndIsNotSentTwice)
{
    const int target = NeighbourOf(*m_division);
    ASSERT_NE(target, 0);
    // The posted command has run by the time CountPosted returns, which is why the unit can be
    // found moving a few lines below without a frame being run here.
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_ai->MoveUnit(*m_division, target, 0, false, false)); }), 1);
    EXPECT_EQ(m_ai->GetRecordedDestination(*m_division), target);
    EXPECT_TRUE(m_ai->IsUnitBusy(*m_division));
    EXPECT_EQ(m_ai->GetOrderTargetProvince(*m_division), target);
    ASSERT_TRUE(m_division->IsMoving());
    EXPECT_EQ(m_division->GetPath().GetTailData(), target);

    // On its way it is not sent again.
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_ai->MoveUnit(*m_division, target, 0, false, false)); }), 0);
}

TEST_F(KovAIUnitsTest, RecordingStoppingAndRefusals)
{
    // Both ids are read while the unit stands still. The location serves below as the order to
    // stay, the neighbour as the order to go.
    const int target = NeighbourOf(*m_division);
    const int location = m_division->GetLocation();

    // An idle unit asked to stay where it is: nothing to stop.
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(m_ai->MoveUnit(*m_division, location, 0, false, false)); }), 0);

    // Recorded only: a destination, no move.
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_ai->MoveUnit(*m_division, target, 1, false, false)); }), 0);
    EXPECT_EQ(m_ai->GetRecordedDestination(*m_division), target);
    EXPECT_FALSE(m_division->IsMoving());

    // A busy unit asked to stay is stopped: its destination goes and its
    // movement is cancelled.
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_ai->MoveUnit(*m_division, location, 0, false, false)); }), 1);
    // 0 is what the AI gives for a unit without a recorded destination.
    EXPECT_EQ(m_ai->GetRecordedDestination(*m_division), 0);

    // Into the sea, another country's unit: refused. A retreating unit is
    // left alone and counts as done.
    int sea = 0;
    // Province ids run from 1 to one below GetNumProvinces. The loop stops at the first that is
    // not land.
    for (int id = 1; id < GetCurrentGameState().GetNumProvinces() && sea == 0; ++id) {
        if (!GetCurrentGameState().GetProvince(id)->IsLand())
            sea = id;
    }
    ASSERT_NE(sea, 0);
    EXPECT_FALSE(m_ai->MoveUnit(*m_division, sea, 0, false, false));
    CUnit& french = *CCountryDataBase::GetTag("FRA").GetCountry()->GetUnits().GetHeadData();
    // With the fourth argument 1 the call would post nothing even if it were accepted, so the
    // refusal has to show in the return value and in the missing record.
    EXPECT_FALSE(m_ai->MoveUnit(french, target, 1, false, false));
    EXPECT_EQ(m_ai->GetRecordedDestination(french), 0);
    m_division->SetRetreating(true);
    // True here does not mean that an order was taken: the record checked below is still 0, as the
    // stop above left it.
    EXPECT_TRUE(m_ai->MoveUnit(*m_division, target, 0, false, false));
    m_division->SetRetreating(false);
    EXPECT_EQ(m_ai->GetRecordedDestination(*m_division), 0);
}

TEST_F(KovAIUnitsTest, TheUpdateRecordsWhereUnitsAreGoing)
{
    const int target = NeighbourOf(*m_division);
    m_germany->GetStrategy().SetTheatresDirty(false);
    m_ai->MoveUnit(*m_division, target, 1, false, false);
    m_ai->Update();
    // The unit was never sent, so the update replaces the merely recorded target by 0. Below,
    // where the move was really posted, the same target outlives the update.
    EXPECT_EQ(m_ai->GetRecordedDestination(*m_division), 0);
    CountPosted([&] { m_ai->MoveUnit(*m_division, target, 0, false, false); });
    m_ai->Update();
    EXPECT_EQ(m_ai->GetRecordedDestination(*m_division), target);
}

TEST_F(KovAIUnitsTest, ScriptsMoveTheirOwnUnitsToProvincesOfTheMap)
{
    // The id is pasted into the Lua source as text, so scripts and C++ name the same province.
    const std::string target = std::to_string(NeighbourOf(*m_division));
    EXPECT_EQ(CountPosted([&] { EXPECT_EQ(Run("return ai:MoveUnit(division, " + target + ", 0, false, false)"),
                                          "boolean true"); }),
              1);
    EXPECT_TRUE(m_division->IsMoving());

    struct Case
    {
        std::string code;
        const char* error;
    };
    // The bad ids fail at two stages. 0.5e9 is the whole number 500000000, which fits 32 bits but
    // lies beyond the map, and -1 lies below it; 0/0 is not a number and already fails the
    // conversion to an integer.
    const Case cases[] = {
        {"ai:MoveUnit(french, " + target + ", 0, false, false)", "the AI of GER acts not for FRA"},
        {"ai:MoveUnit(nil, " + target + ", 0, false, false)", "nil passed for a unit"},
        {"ai:MoveUnit(division, 0.5e9, 0, false, false)", "is no province of the map"},
        {"ai:MoveUnit(division, -1, 0, false, false)", "is no province of the map"},
        {"ai:MoveUnit(division, 0/0, 0, false, false)", "is no 32-bit integer"},
    };
    for (const Case& c : cases)
        ExpectError(c.code, c.error);
}

TEST_F(KovAIUnitsTest, AUnitAgentHoldsItsUnitUntilAnotherTakesIt)
{
    // Creating an agent with a unit attaches it at once and links both ways: the agent knows the
    // unit and the unit its agent. The agent also stands in the event list for arrivals from then
    // on.
    CAITacticalUnit* first = m_ai->CreateUnitAgent(m_division);
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(first->IsUnitAgent());
    EXPECT_TRUE(first->IsTacticalAgent());
    EXPECT_EQ(first->GetUnit(), m_division);
    EXPECT_EQ(m_division->GetAIUnit(), first);
    EXPECT_EQ(first->GetCountdown(), 1);
    // Attaching the unit it already holds is refused, and the link stays as it was.
    EXPECT_FALSE(first->AttachUnit(m_division));
    // This is a reference to the live list, not a copy, so the check at the end of the test sees
    // the removal.
    const CList<CAISubscriber*>& arrivals = GetAIEventList(kAIEventArmyArrived);
    EXPECT_NE(arrivals.Find(first), nullptr);

    // An agent made without a unit is empty until it attaches one. Taking a unit held by another
    // agent clears that agent's unit, but the loser stays in the AI's list, hence two agents.
    CAITacticalUnit* second = m_ai->CreateUnitAgent(nullptr);
    EXPECT_TRUE(second->AttachUnit(m_division));
    EXPECT_EQ(first->GetUnit(), nullptr);
    EXPECT_EQ(m_division->GetAIUnit(), second);
    EXPECT_EQ(m_ai->GetTheatreAgents().GetSize(), 2);

    // A released agent takes the unit without claiming it.
    CAITacticalUnit* third = m_ai->CreateUnitAgent(nullptr);
    third->Finish();
    // The second agent lets go first, so the unit has no agent when the finished one attaches it.
    // A null agent afterwards shows that the third made no claim.
    second->DetachUnit(m_division);
    EXPECT_TRUE(third->AttachUnit(m_division));
    EXPECT_EQ(m_division->GetAIUnit(), nullptr);

    m_ai->RemoveAgent(first);
    m_ai->RemoveAgent(second);
    m_ai->RemoveAgent(third);
    EXPECT_TRUE(m_ai->GetTheatreAgents().IsEmpty());
    // The first agent is used here only as an address to look for; it is not dereferenced after
    // its removal.
    EXPECT_EQ(arrivals.Find(first), nullptr);
}

TEST_F(KovAIUnitsTest, AFinishedAgentGoesWhenItsUnitChangesParent)
{
    CUnit* corps = FindUnit(*m_germany, kCorps);
    ASSERT_NE(corps, nullptr);
    ASSERT_EQ(m_division->GetParent(), corps);

    // An active agent stays with the unit through a move in the tree.
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_division);
    // Taking the unit out of the tree and putting it back under the same corps passes through both
    // kinds of change, a detachment and an attachment, while the agent is active.
    m_division->DetachFromParent();
    m_division->AttachChild(*corps);
    EXPECT_EQ(m_division->GetAIUnit(), agent);
    EXPECT_EQ(m_ai->GetTheatreAgents().GetSize(), 1);

    // Finishing alone does not take the agent away. It goes at the unit's next change of parent,
    // so from the detachment on the test looks at the unit and the list and no longer at the
    // agent.
    agent->Finish();
    m_division->DetachFromParent();
    EXPECT_EQ(m_division->GetAIUnit(), nullptr);
    EXPECT_TRUE(m_ai->GetTheatreAgents().IsEmpty());

    // The same through an attachment, and for the agents below a unit.
    m_ai->CreateUnitAgent(m_division)->Finish();
    m_division->AttachChild(*corps);
    EXPECT_TRUE(m_ai->GetTheatreAgents().IsEmpty());
    // The division stands under the corps again, and each now has an active agent.
    // RemoveAgentsUnder spares the agent of the unit it is given: the corps keeps its own, the
    // division loses its one.
    m_ai->CreateUnitAgent(m_division);
    m_ai->CreateUnitAgent(corps);
    m_ai->RemoveAgentsUnder(*corps);
    ASSERT_EQ(m_ai->GetTheatreAgents().GetSize(), 1);
    EXPECT_EQ(corps->GetAIUnit(), m_ai->GetTheatreAgents().GetHeadData());
    EXPECT_EQ(m_division->GetAIUnit(), nullptr);
}

TEST_F(KovAIUnitsTest, AChildAgentIsRemovedByItsParent)
{
    CAITacticalUnit* parent = m_ai->CreateUnitAgent(nullptr);
    // A child is not made by CreateUnitAgent, which would put it into the AI's own list. Its link
    // to the parent has two ends, and both are set here by hand.
    auto* child = new CAITacticalUnit(*m_ai);
    child->SetParent(parent);
    parent->AddChild(child);
    child->AttachUnit(m_division);
    m_ai->RemoveAgent(child);
    EXPECT_TRUE(parent->GetChildren().IsEmpty());
    EXPECT_EQ(m_division->GetAIUnit(), nullptr);
    // The AI's list holds the parent alone, before and after: the removal has to work on the
    // parent's children.
    EXPECT_EQ(m_ai->GetTheatreAgents().GetSize(), 1);
}

TEST_F(KovAIUnitsTest, ATheatreGetsOneAgentWhileItExists)
{
    CTheatre theatre(m_germany->GetCountryTag());
    // The theatre is a local object that no country lists, so it needs an identity of its own
    // before the AI is told of it.
    theatre.AssignNewID();
    m_ai->OnTheatreChanged(theatre, false);
    ASSERT_EQ(m_ai->GetTheatreAgents().GetSize(), 1);
    const auto* agent = static_cast<const CAITacticalUnit*>(m_ai->GetTheatreAgents().GetHeadData());
    EXPECT_EQ(agent->GetTheatre(), &theatre);
    EXPECT_TRUE(agent->IsActive());

    // Reporting the same theatre again must not add a second agent. The flag true reports that the
    // theatre is gone and takes its agent away.
    m_ai->OnTheatreChanged(theatre, false);
    EXPECT_EQ(m_ai->GetTheatreAgents().GetSize(), 1);
    m_ai->OnTheatreChanged(theatre, true);
    EXPECT_TRUE(m_ai->GetTheatreAgents().IsEmpty());

    // A country the player leads gets none.
    m_ai->SetComputerControlled(false);
    m_ai->OnTheatreChanged(theatre, false);
    // The list ends empty, so no agent is left pointing at the local theatre when the test
    // returns.
    EXPECT_TRUE(m_ai->GetTheatreAgents().IsEmpty());
}

} // namespace

namespace
{

// A copy of the saved agent under another identity, naming the theatre and
// unit given.
std::unique_ptr<CSavedAgent> Renamed(const CSavedAgent& record, unsigned int offset, const CID& theatre, const CID& unit)
{
    // The offset moves the copy's number away from the original's, so that both can stand in one
    // save and be looked for apart. The type stays the same.
    auto copy = std::make_unique<CSavedAgent>(record);
    copy->id = CID{record.id.type, record.id.number + offset};
    copy->theatre = theatre;
    copy->unit = unit;
    return copy;
}

const CAIUnit* FindAgent(const CKovAI& ai, const CID& id)
{
    // Searches the AI's own list only, without going down into the children of an agent, and gives
    // null if no identity matches.
    for (const auto* node = ai.GetTheatreAgents().GetHead(); node; node = node->next) {
        if (node->value->GetID() == id)
            return static_cast<const CAIUnit*>(node->value);
    }
    return nullptr;
}

} // namespace

// A saved agent comes back to a new AI with its identity and its unit, which
// points at it again; entries naming a unit or theatre that is not there
// are dropped.
TEST_F(KovAIUnitsTest, SavedAgentsComeBackAndThoseNamingNothingAreDropped)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_division);
    ASSERT_NE(agent, nullptr);
    const CID id = agent->GetID();
    CSavedAIState saved(m_germany->GetCountryTag());
    m_ai->SaveState(saved);
    const CSavedAgent* record = nullptr;
    // The saved agents are held by pointer, so the record stays valid when the two entries added
    // below make the vector grow.
    for (const auto& each : saved.agents)
        record = each->id == id ? each.get() : record;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->unit, m_division->GetID());
    const CID nowhere{45, 999999};
    // Each entry has one thing wrong: the first names a unit that is not there and no theatre, the
    // second the real division but a missing theatre. The second must be dropped before it takes
    // the division from the good agent.
    saved.agents.push_back(Renamed(*record, 100000, CID(), CID{41, 999999}));
    saved.agents.push_back(Renamed(*record, 100001, nowhere, m_division->GetID()));
    // The old agent goes before the restore, so a link from the unit to an agent can afterwards
    // come only from the restored AI.
    m_ai->RemoveAgent(agent);
    ASSERT_EQ(m_division->GetAIUnit(), nullptr);

    CKovAI restored("GER", m_germany->GetCountryTag().GetIndex());
    restored.RestoreState(saved);
    const CAIUnit* back = FindAgent(restored, id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetUnit(), m_division);
    EXPECT_EQ(m_division->GetAIUnit(), back);
    EXPECT_EQ(FindAgent(restored, CID{id.type, id.number + 100000}), nullptr);
    EXPECT_EQ(FindAgent(restored, CID{id.type, id.number + 100001}), nullptr);
}

// A unit that goes leaves the agent that held it.
TEST_F(KovAIUnitsTest, ADeletedUnitLeavesItsAgent)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_division);
    ASSERT_EQ(agent->GetUnit(), m_division);
    GetCurrentGameState().DeleteUnit(m_division);
    // The unit is gone, so the fixture's pointer must not be used again; the agent itself lives on
    // with no unit.
    m_division = nullptr;
    EXPECT_EQ(agent->GetUnit(), nullptr);
}

// A loaded game's AI goes on from its save: once it has set up, over the
// day after the load it never runs the initial set-up again, which the
// save's agents already reflect.
TEST_F(KovAIUnitsTest, ALoadedGameNeverRunsTheInitialSetUpAgain)
{
    CKovDate hour = GetCurrentGameState().GetDate();
    bool setUp = false;
    // The game runs one hour at a time, at most 168, and the job calls are read after each, so the
    // loop ends in the hour of the set-up.
    for (int step = 0; step < 24 * 7 && !setUp; ++step) {
        hour.AddHours(1);
        ASSERT_TRUE(m_game.RunUntil(hour));
        const std::vector<const char*>& jobs = m_ai->GetJobCalls();
        // The names are compared as text, not by address.
        setUp = std::any_of(jobs.begin(), jobs.end(),
                            [](const char* job) { return CString(job) == CKovAI::kJobInitialSetUp; });
    }
    ASSERT_TRUE(setUp) << "the AI set up in its first week";
    WriteSaveGame(m_game.GetState(), "save games/set up.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/set up.brel"));
    m_game.Launch();
    // The AI is looked up again because the load brings in the saved game's state; the fixture's
    // pointers are not used from here on.
    const CKovAI* loaded = FindAIOf("GER");
    ASSERT_NE(loaded, nullptr);
    bool ran = false;
    for (int step = 0; step < 24; ++step) {
        hour.AddHours(1);
        ASSERT_TRUE(m_game.RunUntil(hour));
        const std::vector<const char*>& jobs = loaded->GetJobCalls();
        // Without this mark the test would pass just as well if the loaded AI had not worked at
        // all.
        ran = ran || !jobs.empty();
        EXPECT_TRUE(std::none_of(jobs.begin(), jobs.end(),
                                 [](const char* job) { return CString(job) == CKovAI::kJobInitialSetUp; }))
            << step;
    }
    EXPECT_TRUE(ran) << "the AI had its hours";
}

// Slovakia holds no land at the save, so its AI has never worked: released
// after the load, it sets up as it would have in the game that was saved.
TEST_F(KovAIUnitsTest, TheAIOfACountryWithoutLandAtTheSaveSetsUpOnceItIsReleased)
{
    ASSERT_FALSE(CCountryDataBase::GetTag("SLO").GetCountry()->Exists());
    WriteSaveGame(m_game.GetState(), "save games/before release.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/before release.brel"));
    m_game.Launch();
    // The release is a command like a player's: it is posted to the session after the launch and
    // takes effect while the hours below run. That Slovakia exists is therefore checked only after
    // the loop.
    m_game.GetGameSession().PostCommand(
        new CCreateVassalCommand(CCountryDataBase::GetTag("SLO"), CCountryDataBase::GetTag("CZE")));
    const CKovAI* slovakia = FindAIOf("SLO");
    ASSERT_NE(slovakia, nullptr);
    CKovDate hour = GetCurrentGameState().GetDate();
    bool setUp = false;
    for (int step = 0; step < 24 * 7 && !setUp; ++step) {
        hour.AddHours(1);
        ASSERT_TRUE(m_game.RunUntil(hour));
        const std::vector<const char*>& jobs = slovakia->GetJobCalls();
        setUp = std::any_of(jobs.begin(), jobs.end(),
                            [](const char* job) { return CString(job) == CKovAI::kJobInitialSetUp; });
    }
    EXPECT_TRUE(CCountryDataBase::GetTag("SLO").GetCountry()->Exists());
    EXPECT_TRUE(setUp) << "within a week of its release";
}

// A saved agent's province lists keep the provinces of the map and drop
// an id that names none.
TEST_F(KovAIUnitsTest, ASavedAgentDropsAProvinceIdThatNamesNone)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_division);
    CList<CProvince*> area;
    area.AddTail(m_division->GetLocationProvince());
    agent->TakeArea(area);
    CSavedAIState saved(m_germany->GetCountryTag());
    m_ai->SaveState(saved);
    ASSERT_EQ(saved.agents.size(), 1u);
    // This is a copy on purpose: it keeps the good lists for the last comparison while the saved
    // ones are spoilt below.
    const std::vector<std::vector<int>> lists = saved.agents.front()->provinceLists;
    ASSERT_FALSE(lists.empty());
    // Valid ids stay below GetNumProvinces, so 5 above it names none. The id goes into each list,
    // whichever of them holds the area.
    for (std::vector<int>& list : saved.agents.front()->provinceLists)
        list.push_back(GetCurrentGameState().GetNumProvinces() + 5);
    m_ai->RemoveAgent(agent);

    CKovAI restored("GER", m_germany->GetCountryTag().GetIndex());
    restored.RestoreState(saved);
    // Saving the restored AI again shows its lists in the form they were saved in, so they can be
    // compared as plain ids.
    CSavedAIState again(m_germany->GetCountryTag());
    restored.SaveState(again);
    ASSERT_EQ(again.agents.size(), 1u);
    EXPECT_EQ(again.agents.front()->provinceLists, lists);
}

// The AI's marks on its units go into its save and come back unchanged.
TEST_F(KovAIUnitsTest, TheUnitsAIMarksComeBackFromTheSave)
{
    CUnit* corps = FindUnit(*m_germany, kCorps);
    ASSERT_NE(corps, nullptr);
    struct Marks
    {
        bool reserve;
        bool garrison;
        bool assigned;
        float first;
        float second;
    };
    const auto set = [](CUnit& unit, const Marks& marks) {
        unit.SetAIReserve(marks.reserve);
        unit.SetAIGarrison(marks.garrison);
        unit.SetAIAssigned(marks.assigned);
        unit.SetAIValue(0, marks.first);
        unit.SetAIValue(1, marks.second);
    };
    // The two units get opposite flags, so a mark that is mixed up with another flag or lands on
    // the wrong unit shows. The values include a negative fraction and 1e-3f, which must come back
    // as the very same float.
    const Marks division{true, false, true, 2.5f, -0.75f};
    const Marks headquarters{false, true, false, 0.0f, 1e-3f};
    set(*m_division, division);
    set(*corps, headquarters);
    CSavedAIState saved(m_germany->GetCountryTag());
    m_ai->SaveState(saved);
    set(*m_division, {});
    set(*corps, {});

    // The marks were cleared on both units just above, so what is read below must come from the
    // save. The units are the same objects; only the AI is new.
    CKovAI restored("GER", m_germany->GetCountryTag().GetIndex());
    restored.RestoreState(saved);
    for (const auto& [unit, marks] : {std::pair{m_division, division}, std::pair{corps, headquarters}}) {
        EXPECT_EQ(unit->IsAIReserve(), marks.reserve) << unit->GetName();
        EXPECT_EQ(unit->IsAIGarrison(), marks.garrison) << unit->GetName();
        EXPECT_EQ(unit->IsAIAssigned(), marks.assigned) << unit->GetName();
        EXPECT_EQ(unit->GetAIValue(0), marks.first) << unit->GetName();
        EXPECT_EQ(unit->GetAIValue(1), marks.second) << unit->GetName();
    }
}
