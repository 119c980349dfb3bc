/*
 * Covers missions from the script files to the running mission of a country. LoadMissions fills
 * the global mission database, ChooseMission collects the candidates for a scope, draws one by
 * weight and writes its target into that scope, and CActiveMission keeps the choice, saves it and
 * tells when it succeeds or aborts. Several tests count the draws from the global random
 * generator, because the number of draws shows which candidates were weighed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/economy/activemission.h"
#include "source/events/missiondatabase.h"
#include "source/game/gamestate.h"
#include "source/script/eventscope.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class MissionTest : public CLoggedScriptTest
{
protected:
    void TearDown() override
    {
        DestroyMissionDataBase();
        CLoggedScriptTest::TearDown();
    }

    // The same file is written over and the database loaded again, so a test may call this
    // repeatedly; the missions of the earlier call are no longer offered.
    void LoadMissions(const std::string& text)
    {
        WriteGameFile("missions/test.txt", text);
        GetMissionDataBase().Load();
    }

    // The mission Germany's scope would take, and the target it names.
    struct CChoice
    {
        std::string mission;
        int country;
        int province;
        int draws;
    };

    // The scope is passed to be changed: its country and province are read after the choice and so
    // name the target. Without a candidate the result is the entry "no_mission", which is why the
    // pointer is used unchecked.
    static CChoice Choose(const CString& excluded = CString())
    {
        CEventScope scope = CountryScope(kGer);
        const int64_t before = GetGlobalRandomCount();
        const CMission* mission = GetMissionDataBase().ChooseMission(scope, excluded);
        return {mission->GetName().GetCharPtr(), scope.GetOwnCountry().GetIndex(), scope.GetProvince(),
                static_cast<int>(GetGlobalRandomCount() - before)};
    }
};

std::vector<std::string> Names(const CMissionDataBase& missions)
{
    std::vector<std::string> names;
    for (const auto* node = missions.GetMissions().GetHead(); node; node = node->next)
        names.emplace_back(node->value->GetName().GetCharPtr());
    return names;
}

TEST_F(MissionTest, FilesFillTheDatabaseInOrderAndTheLaterOfTwoNamesIsFound)
{
    // This file is written first but loaded second: the order in the list shows that files are
    // read by name. Both define "hold", and Find gives the one from b.txt.
    WriteGameFile("missions/b.txt", "hold = { type = our_provinces }\n");
    WriteGameFile("missions/a.txt", "hold = { type = sea_zones }\nrally = { type = something_else wrong = 1 }\n");
    CLogRecorder recorder;
    GetMissionDataBase().Load();
    const CMissionDataBase& missions = GetMissionDataBase();
    EXPECT_EQ(Names(missions), (std::vector<std::string>{"no_mission", "hold", "rally", "hold"}));
    // The head of the list is the entry that stands for having no mission.
    EXPECT_FALSE(missions.GetMissions().GetHeadData()->IsMission());
    EXPECT_EQ(missions.Find("hold")->GetType(), kMissionOurProvinces);
    // An unknown type falls back to a country mission without an error; the single error below is
    // for the unknown key.
    EXPECT_EQ(missions.Find("rally")->GetType(), kMissionCountry);
    EXPECT_EQ(missions.Find("Hold"), nullptr);
    const std::vector<std::string> setup = recorder.GetLines(LOG_SETUP);
    ASSERT_EQ(setup.size(), 2u);
    EXPECT_NE(setup[0].find("Missions loaded missions/a.txt' #2"), std::string::npos) << setup[0];
    const std::vector<std::string> errors = recorder.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Unknown key wrong in mission rally"), std::string::npos) << errors[0];
}

// A weight of 0.06 is below the tenth that a draw needs, two of them are
// not: the draw counts the candidates.
TEST_F(MissionTest, NeighbourProvincesAreOfferedOnceAndOnlyAcrossPassableBorders)
{
    Own(kLakeland, kGer);
    Own(kEastmark, kIta);
    const char* light = "chance = { modifier = { factor = 0.06 always = yes } }";
    struct Case
    {
        int target;
        std::string expected;
        int draws;
    } cases[] = {
        {kEastmark, "pick", 0}, // beside Westmark and Lakeland, offered once
        {kRiverbend, "pick", 0},
        {kWestmark, "no_mission", 0},  // our own
        {kSandreach, "no_mission", 0}, // no owner
        {kOpenSea, "no_mission", 0},
    };
    // Each case allows one target. Offered once it weighs 0.06 and needs no draw; offered twice it
    // would weigh 0.12 and cost one, so zero draws also prove that there are no duplicates.
    for (const Case& c : cases) {
        LoadMissions("pick = { type = neighbor_provinces allow = { province_id = " + std::to_string(c.target) +
                     " } " + light + " }\n");
        const CChoice choice = Choose();
        EXPECT_EQ(choice.mission, c.expected) << c.target;
        EXPECT_EQ(choice.draws, c.draws) << c.target;
        if (c.expected == "pick") {
            EXPECT_EQ(choice.province, c.target);
            EXPECT_EQ(choice.country, kGer) << "a province mission keeps the owner as its country";
        }
    }
    // Stonepeak is given an owner so that a missing owner, as with Sandreach, cannot be what keeps
    // it out.
    Own(kStonepeak, kIta);
    Province(kLakeland).SetOwner(Tag(kFra), CKovDate(), false, false);
    Country(kGer).RemoveOwnedProvince(kLakeland);
    LoadMissions("pick = { type = neighbor_provinces allow = { province_id = 4 } }\n");
    EXPECT_EQ(Choose().mission, "no_mission") << "Stonepeak lies behind an impassable border";
    // Without the allow block two provinces remain, 0.06 + 0.06 = 0.12, enough for one draw.
    LoadMissions(std::string("pick = { type = neighbor_provinces ") + light + " }\n");
    EXPECT_EQ(Choose().draws, 1) << "Riverbend and Eastmark weigh more than a tenth together";
}

TEST_F(MissionTest, CountryMissionsSkipTheCountryItselfAndCountriesWithoutLand)
{
    // The list is filled by hand with one of each kind: Germany itself, Italy without land, and
    // France. Only France may remain.
    CList<CCountryTag>& neighbours = Country(kGer).GetNeighbours();
    for (int country : {kGer, kIta, kFra})
        neighbours.AddTail(Tag(country));
    LoadMissions("watch = { type = neighbor_countries chance = { modifier = { factor = 0.06 always = yes } } }\n");
    const CChoice choice = Choose();
    EXPECT_EQ(choice.mission, "watch");
    // A country mission puts the target into the scope's country and leaves the province at 0,
    // whereas a province mission keeps the country.
    EXPECT_EQ(choice.country, kFra);
    EXPECT_EQ(choice.province, 0);
    EXPECT_EQ(choice.draws, 0) << "France is the only candidate";
}

TEST_F(MissionTest, TheExcludedNameIsNeverOfferedAndWithoutCandidatesNothingChanges)
{
    // The first mission weighs 50 against 1 for the second, so it would win nearly each run if the
    // exclusion failed. The third fails its own condition for Germany.
    LoadMissions("first = { chance = { modifier = { factor = 50 always = yes } } }\nsecond = { allow = { tag = GER } }\n"
                 "third = { allow = { tag = FRA } }\n");
    for (int run = 0; run < 8; ++run)
        EXPECT_EQ(Choose("first").mission, "second");
    LoadMissions("only = { allow = { tag = FRA } }\n");
    const CChoice none = Choose();
    EXPECT_EQ(none.mission, "no_mission");
    EXPECT_EQ(none.country, kGer);
    EXPECT_EQ(none.draws, 0);
}

// With weights 1 and 3 the draw's remainder of 40 picks the first for 0 to
// 9 and the second for 10 to 39.
TEST_F(MissionTest, TheDrawPicksInProportionToTheWeights)
{
    LoadMissions("light = { }\nheavy = { chance = { modifier = { factor = 3 always = yes } } }\n");
    // A fixed seed makes the 400 draws the same on each run.
    SetGlobalRandomSeed(1936);
    ResyncGlobalRandom();
    int light = 0;
    for (int run = 0; run < 400; ++run) {
        if (Choose().mission == "light")
            ++light;
    }
    // A quarter of 400 is 100. The bounds lie 40 to either side, more than four standard
    // deviations of about 8.7.
    EXPECT_GT(light, 60);
    EXPECT_LT(light, 140);
}

TEST_F(MissionTest, AChosenProvinceMissionRecordsTheOwnerAndIsSavedAndReadBack)
{
    Own(kEastmark, kIta);
    LoadMissions("take = { type = neighbor_provinces allow = { province_id = 6 } }\n");
    GetCurrentGameState().SetDate(CKovDate(1936, 3, 1));
    CActiveMission active;
    const int before = GetGlobalRandomCount();
    // The default weight of 1 is above a tenth, so the choice costs a draw even with one
    // candidate.
    active.ChooseNew(Tag(kGer), CString());
    EXPECT_EQ(GetGlobalRandomCount() - before, 3) << "two scope seeds and the choice";
    ASSERT_TRUE(active.HasMission());
    // The owner tag is the owner of the target province, not the country that holds the mission;
    // that one is THIS in the scope.
    EXPECT_EQ(active.GetOwnerTag(), Tag(kIta));
    EXPECT_EQ(active.GetScopeProvince(), kEastmark);
    EXPECT_EQ(active.GetStartDate(), CKovDate(1936, 3, 1));
    EXPECT_EQ(active.GetScope().GetCountry(), Tag(kGer)) << "THIS is the owner of the mission";

    const std::string written = WriteToText(active);
    EXPECT_NE(written.find("type=\"take\""), std::string::npos) << written;
    EXPECT_NE(written.find("owner=\"ITA\""), std::string::npos) << written;
    CActiveMission read;
    ReadFromText(read, written);
    // Writing what was read must give the same text, so nothing that is saved gets lost or changed
    // on the way.
    EXPECT_EQ(WriteToText(read), written);
    EXPECT_EQ(read.GetScope().GetCountry(), Tag(kGer));
    const CActiveMission copy = read;
    EXPECT_EQ(copy.GetScope().GetCountry(), Tag(kGer)) << "a copy names its own parent as THIS";

    CActiveMission unknown;
    // Names that are not known leave the mission empty and the owner null, so such a save can
    // still be read.
    ReadFromText(unknown, "type = \"gone\" owner = \"XYZ\"");
    EXPECT_FALSE(unknown.HasMission());
    EXPECT_TRUE(unknown.GetOwnerTag().IsNull());
}

TEST_F(MissionTest, AMissionAbortsWhenTheTargetsOwnerLosesItsLandOrItsAbortHolds)
{
    Own(kEastmark, kIta);
    Own(kStonepeak, kIta);
    // The success condition can never hold for Germany, so the mission stays open while the abort
    // rules are tried.
    LoadMissions("take = { type = neighbor_provinces allow = { province_id = 6 } success = { tag = FRA } }\n");
    CActiveMission active;
    active.ChooseNew(Tag(kGer), CString());
    EXPECT_FALSE(active.IsSuccessful());
    EXPECT_FALSE(active.ShouldAbort());
    // The target itself changes hands, yet the owner recorded at the choice stays Italy and the
    // mission goes on as long as Italy has land.
    Province(kEastmark).SetOwner(Tag(kGer), CKovDate(), false, false);
    EXPECT_FALSE(active.ShouldAbort()) << "Italy still owns land";
    EXPECT_EQ(active.GetOwnerTag(), Tag(kIta));
    Country(kIta).RemoveOwnedProvince(kStonepeak);
    EXPECT_TRUE(active.ShouldAbort());
    active.Clear();

    LoadMissions("wait = { abort = { has_country_flag = give_up } success = { tag = FRA } }\n");
    active.ChooseNew(Tag(kGer), CString());
    EXPECT_FALSE(active.ShouldAbort());
    // The flag is set on Germany, so the abort block is asked for the country that holds the
    // mission.
    Country(kGer).GetFlags().SetFlag("give_up");
    EXPECT_TRUE(active.ShouldAbort());
    active.Clear();
    LoadMissions("done = { }\n");
    active.ChooseNew(Tag(kGer), CString());
    // Empty conditions hold, so an empty abort block would end each mission at once if it were
    // asked like the success block.
    EXPECT_TRUE(active.IsSuccessful()) << "an empty success block holds";
    EXPECT_FALSE(active.ShouldAbort()) << "an empty abort block is never asked";
}

} // namespace
