/*
 * Checks the loaded history of provinces, countries, wars and diplomacy against a headless game on
 * the sample data. StartNewGame reads the files and brings the world to 1936, after which Execute
 * moves it between two dates, applying changes forward and undoing them backward. SetUp then hands
 * the world over to the game, and from there the date can no longer be moved. The later tests pass
 * that world through save files and put mod files over the base ones. Errors are judged through a
 * log recorder that lives as long as the game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countryhistory.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/game/setupcommands.h"
#include "source/history/historydatabase.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{

constexpr int kVienna = 117;
constexpr int kPilsen = 218;
constexpr int kConnacht = 23;

// Where StartNewGame leaves the history, so a first move has to start from here.
const CKovDate kStart(1936, 1, 1);

// The sample game's history, new-game executed to 1936.
class HistoryDataBaseTest : public CSampleGameTest
{
protected:
    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }
    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    static CDiplomacyStatus& Status(const char* from, const char* to)
    {
        return *Country(from).GetRelation(Tag(to));
    }
    static CHistoryDataBase& History() { return GetHistoryDataBase(); }

    // Picks the setup lines that begin with the load message; other setup lines are dropped.
    std::vector<std::string> LoadedLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_log.GetLines(LOG_SETUP)) {
            if (line.find("History loaded for #") == 0)
                lines.push_back(line);
        }
        return lines;
    }

    // Declared before the game, so it is built first and destroyed last and can record during the
    // game's whole life.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(HistoryDataBaseTest, TheSampleLoadsAFileALineWithoutErrorsAndStartsIn1936)
{
    m_game.StartNewGame();
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), IsEmpty());
    const std::vector<std::string> lines = LoadedLines();
    // The set drops repeated lines, so this counts 390 different files however often one was
    // logged.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 351u + 30u + 2u + 7u);
    EXPECT_THAT(lines, Contains("History loaded for #117 filename = history/provinces/austria/117 - Vienna.txt "
                                "entires = 11\n"));
    EXPECT_THAT(lines, Contains("History loaded for #GER filename = history/countries/GER - Germany.txt entires = 13\n"));
    EXPECT_THAT(lines, Contains("History loaded for #history/wars/German-Polish War.txt entries = 5\n"));
    EXPECT_THAT(lines, Contains("History loaded for #history/wars/Italian-Albanian War.txt entries = 3\n"));

    EXPECT_EQ(Province(kVienna).GetOwner(), Tag("AUS"));
    EXPECT_EQ(Province(kVienna).GetController(), Tag("AUS"));
    EXPECT_EQ(Province(kVienna).GetVictoryPoints(), 5);
    EXPECT_THAT(Province(kPilsen).GetCores().GetSize(), 2);
    EXPECT_EQ(Country("FRA").GetCapital(), 28);
    EXPECT_EQ(Country("GER").GetRulingIdeology(), GetIdeologyDataBase().GetIdeologyByName("national_socialist"));
    EXPECT_EQ(Country("SWI").GetNeutrality(), CFixedPoint(100));
    EXPECT_TRUE(Status("FRA", "POL").HasAlliance());
    EXPECT_TRUE(Status("CZE", "FRA").HasAlliance());
    // The guarantee by England is still to come: the war test finds it in 1939, once England has
    // joined.
    EXPECT_FALSE(Status("POL", "ENG").IsGuaranteed());
    EXPECT_TRUE(Status("POL", "FRA").IsGuaranteed());
    EXPECT_TRUE(Status("FRA", "ENG").HasAlliance());
    EXPECT_TRUE(Status("IRE", "ENG").IsVassal());
    EXPECT_TRUE(Status("GER", "CZE").HasCasusBelli());
    EXPECT_EQ(Country("SOV").GetFaction(), GetIdeologyDataBase().GetFactionByName("comintern"));
    EXPECT_EQ(Country("ENG").GetFaction()->GetFactionLeader(), Tag("ENG"));
    EXPECT_EQ(Country("ITA").GetFaction()->GetFactionLeader(), Tag("GER"));
    // One war has begun by 1936 and one still waits. The active one carries the 1935.12.1 of its
    // history, not the date the game starts.
    EXPECT_THAT(History().GetInactiveWars().GetSize(), 1);
    ASSERT_THAT(History().GetActiveWars().GetSize(), 1);
    const CWar& war = *History().GetActiveWars().GetHeadData();
    EXPECT_EQ(war.GetName(), "Italian-Albanian War");
    EXPECT_EQ(war.GetDate(), CKovDate(1935, 12, 1));
    EXPECT_EQ(Status("ALB", "ITA").GetWar(), &war);
}

TEST_F(HistoryDataBaseTest, MovingToADateAndBackAppliesAndUndoesTheChangesBetween)
{
    m_game.StartNewGame();
    const CKovDate annexed(1938, 3, 13);
    // The first date has to be the one the world stands at, because just the entries between the
    // two dates are run.
    History().Execute(kStart, annexed);
    EXPECT_EQ(Province(kVienna).GetOwner(), Tag("GER"));
    EXPECT_TRUE(Province(kVienna).IsCore(Tag("GER")));
    EXPECT_TRUE(Status("CZE", "FRA").HasAlliance());

    const CKovDate munich(1938, 10, 2);
    History().Execute(annexed, munich);
    EXPECT_EQ(Province(kPilsen).GetOwner(), Tag("GER"));
    // The alliance held on 1938.3.13 and is gone by 1938.10.2, so its end lies in this second
    // step.
    EXPECT_FALSE(Status("CZE", "FRA").HasAlliance());

    // One move back covers both earlier steps, so the changes of each must come undone together.
    History().Execute(munich, kStart);
    EXPECT_EQ(Province(kVienna).GetOwner(), Tag("AUS"));
    EXPECT_EQ(Province(kVienna).GetController(), Tag("AUS"));
    EXPECT_FALSE(Province(kVienna).IsCore(Tag("GER")));
    EXPECT_EQ(Province(kPilsen).GetOwner(), Tag("CZE"));
    // Unlike the core on Vienna, which came with the move forward, this one is still there at the
    // start date, so undoing leaves it alone.
    EXPECT_TRUE(Province(kPilsen).IsCore(Tag("GER")));
    EXPECT_TRUE(Status("CZE", "FRA").HasAlliance());
    // The message has two spaces before the second date, and the match is exact.
    EXPECT_THAT(m_log.GetLines(LOG_GAME), Contains("Executing History from 1938.10.2.0 to  1936.1.1.0\n"));
}

TEST_F(HistoryDataBaseTest, TheWarBeginsWithItsDateAndEndsWhenTheHistoryGoesBack)
{
    m_game.StartNewGame();
    const CKovDate invasion(1939, 9, 2);
    History().Execute(kStart, invasion);
    ASSERT_EQ(History().GetActiveWars().GetSize(), 2);
    CWar* invading = Status("GER", "POL").GetWar();
    ASSERT_NE(invading, nullptr);
    ASSERT_TRUE(History().GetActiveWars().Contains(invading));
    // The reference is used across the later moves, which relies on the war staying the same
    // object while it changes lists.
    const CWar& war = *invading;
    EXPECT_EQ(war.GetName(), "German-Polish War");
    EXPECT_EQ(war.GetDate(), CKovDate(1939, 9, 1));
    EXPECT_FALSE(war.IsDefender(Tag("ENG")));

    // England is no defender on 9.2 and is one by 9.4, so its entry falls in this step.
    History().Execute(invasion, CKovDate(1939, 9, 4));
    EXPECT_TRUE(war.IsDefender(Tag("ENG")));
    EXPECT_TRUE(Status("POL", "ENG").IsGuaranteed());

    EXPECT_EQ(war.GetDate(), CKovDate(1939, 9, 1)) << "a country joining later leaves the date";

    History().Execute(CKovDate(1939, 9, 4), kStart);
    EXPECT_EQ(History().GetActiveWars().GetSize(), 1);
    // Going back before the first entry returns the war to the waiting list instead of deleting
    // it, so "war" can still be read below.
    EXPECT_TRUE(History().GetInactiveWars().Contains(invading));
    EXPECT_EQ(war.GetDate(), CKovDate()) << "the date it had before";
    EXPECT_FALSE(Status("GER", "POL").HasWar());
    EXPECT_FALSE(Status("POL", "ENG").IsGuaranteed());
}

// The world then belongs to the game: its wars no longer hold their future.
TEST_F(HistoryDataBaseTest, OnceTheGameStartsTheHistoryDateCannotBeSetAgain)
{
    m_game.StartNewGame();
    // SetUp makes the handover; StartNewGame alone leaves the history movable.
    m_game.SetUp(5);
    ASSERT_TRUE(History().IsHandedOver());
    CSetHistoryDate command(CKovDate(1938, 4, 1));
    EXPECT_FALSE(command.IsValid());
    // The call is refused as a whole. Vienna is German by 1938.3.13 in the test above, so an
    // Austrian owner here shows that no entry ran.
    History().Execute(kStart, CKovDate(1938, 4, 1));
    EXPECT_EQ(Province(kVienna).GetOwner(), Tag("AUS"));
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), ElementsAre(HasSubstr("not executed again")));
    EXPECT_EQ(m_game.GetState().GetDiplomacy().GetHistory().GetEntryCount(), 13);

    // A new game takes the history back, and the same command becomes valid again.
    m_game.StartNewGame();
    EXPECT_FALSE(History().IsHandedOver());
    EXPECT_TRUE(CSetHistoryDate(CKovDate(1938, 4, 1)).IsValid());
}

TEST_F(HistoryDataBaseTest, FileNamesGiveProvinceIdsAndTagsInAnyCase)
{
    // Renaming first leaves a single file for the tag. Writing the lower-case name alone would
    // leave the old file beside it where file names are case-sensitive.
    std::filesystem::rename("history/countries/GER - Germany.txt", "history/countries/ger - germany.txt");
    WriteGameFile("history/countries/ger - germany.txt", "capital = 90\n");
    // A country without a file is reported too, not just a file without a country.
    std::filesystem::remove("history/countries/LUX - Luxemburg.txt");
    WriteGameFile("history/countries/zzz - nowhere.txt", "capital = 1\n");
    // Province numbers that name no province, 0 and 9999, are passed over: neither file may show
    // up among the loaded ones.
    WriteGameFile("history/provinces/0 - x.txt", "owner = GER\n");
    WriteGameFile("history/provinces/9999 - far.txt", "owner = GER\n");
    m_game.StartNewGame();
    EXPECT_EQ(Country("GER").GetCapital(), 90);
    EXPECT_THAT(m_log.GetLines(LOG_ERROR),
                Contains("Unknown history file in country database - history/countries/zzz - nowhere.txt\n"));
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), Contains(HasSubstr("LUX - ")));
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), Contains(HasSubstr(" is missing a history file.")));
    for (const std::string& line : LoadedLines()) {
        EXPECT_THAT(line, Not(HasSubstr("0 - x.txt")));
        EXPECT_THAT(line, Not(HasSubstr("far.txt")));
    }
}

TEST_F(HistoryDataBaseTest, CountryValuesClampAndNeutralityMovesByItsDifference)
{
    m_game.StartNewGame();
    CCountry& germany = Country("GER");
    // Built directly on the country and outside the database. Its keys carry no date, so the plain
    // Execute calls below run them all.
    CCountryHistory history(&germany);
    ReadFromText(history, "national_unity = 150 neutrality = 10 join_faction = nowhere");
    // Taken before Execute, as this is the value the undo has to bring back.
    const CFixedPoint unity = germany.GetNationalUnity();
    history.Execute(true);
    // The 150 of the file is capped at 100.
    EXPECT_EQ(germany.GetNationalUnity(), CFixedPoint(100));
    EXPECT_EQ(germany.GetNeutrality(), CFixedPoint(10));
    // An unknown faction name leaves the country where it was and logs one error.
    EXPECT_EQ(germany.GetFaction(), GetIdeologyDataBase().GetFactionByName("axis"));
    // A change from elsewhere must outlive the undo. Execute moved neutrality from 40 to 10, a
    // difference of -30; this makes it 15, and taking the difference back gives 45. Restoring the
    // stored 40 would lose these 5.
    germany.ChangeNeutrality(CFixedPoint(5));
    history.Execute(false);
    // National unity goes the other way from neutrality: its old value is put back as it was.
    EXPECT_EQ(germany.GetNationalUnity(), unity);
    EXPECT_EQ(germany.GetNeutrality(), CFixedPoint(45));
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), ElementsAre(HasSubstr("Unknown faction nowhere for ")));
}

// As the program starts a game: every land province owned and controlled
// by its 1936 country but Vlore (Italy's) and Connacht (the rebels'),
// capitals and governments set, France and Poland allied, the war on
// Albania dated by its history; a save keeps them.
TEST_F(HistoryDataBaseTest, AStartedGameHoldsThe1936WorldAndItsSaveKeepsIt)
{
    m_game.StartNewGame();
    m_game.SetUp(5);
    ASSERT_TRUE(History().IsHandedOver());
    // Run once on the started game and once on the loaded one, with "when" telling the two apart
    // in a failure. It returns nothing because ASSERT_NE needs a void function; a failure there
    // leaves the lambda, not the test.
    const auto expectStart = [this](const char* when) {
        int held = 0;
        for (int id = 0; id < m_game.GetState().GetNumProvinces(); ++id) {
            const CProvince* province = m_game.GetState().GetProvince(id);
            // Without the null check a province with neither owner nor controller could count as
            // held. Ids that have no province are skipped as well.
            if (province && province->IsLand() && !province->GetOwner().IsNull() &&
                province->GetOwner() == province->GetController())
                ++held;
        }
        EXPECT_EQ(held, 349) << when;
        EXPECT_TRUE(Province(kConnacht).GetController().IsRebelTag()) << when;
        EXPECT_EQ(Province(kVienna).GetController(), Tag("AUS")) << when;
        EXPECT_EQ(Province(kPilsen).GetOwner(), Tag("CZE")) << when;
        EXPECT_EQ(Country("FRA").GetCapital(), 28) << when;
        EXPECT_EQ(Country("GER").GetGovernment(), GetGovernmentByName("fascist_dictatorship")) << when;
        EXPECT_TRUE(Status("POL", "FRA").HasAlliance()) << when;
        const CWar* war = Status("ITA", "ALB").GetWar();
        ASSERT_NE(war, nullptr) << when;
        EXPECT_EQ(war->GetDate(), CKovDate(1935, 12, 1)) << when;
    };
    expectStart("started");
    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    // The save is loaded into the same game state, so the second check also needs the old world to
    // be replaced properly.
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/start.brel"));
    expectStart("loaded");
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), IsEmpty());
}

// As the driver loads: the new game's history wars are not yet the game's
// when the save replaces them.
TEST_F(HistoryDataBaseTest, ASaveLoadedOverANewGameEndsItsHistoryWarsWithoutErrors)
{
    m_game.StartNewGame();
    m_game.SetUp(5);
    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    // Starting again puts fresh history wars in place that are not handed over, which is the state
    // the load has to cope with.
    m_game.StartNewGame();
    ASSERT_FALSE(History().IsHandedOver());
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/start.brel"));
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), IsEmpty());
    const CWar* war = Status("ITA", "ALB").GetWar();
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->GetName(), "Italian-Albanian War");
    // Both countries must point to one and the same loaded war.
    EXPECT_EQ(Status("ALB", "ITA").GetWar(), war);
}

TEST_F(HistoryDataBaseTest, RecordedProvinceHistorySurvivesASave)
{
    m_game.StartNewGame();
    Province(kVienna).SetOwner(Tag("GER"), CKovDate(1936, 1, 1), true, false);
    Province(kVienna).SetManpower(CFixedPoint(3), true);
    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    // Makes sure the new owner reached the save at all; two saves that both lack it would also
    // compare equal.
    ASSERT_THAT(ReadGameFile("save games/start.brel"), HasSubstr("owner=\"GER\""));
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/start.brel"));
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    // Saving, loading and saving again must give the same text, so anything lost or reordered in
    // the load shows up here.
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), ReadGameFile("save games/start.brel"));
    // One entry for the owner and one for the manpower. The eleven entries of the province's own
    // file are not among them.
    EXPECT_EQ(Province(kVienna).GetHistory().GetEntryCount(), 2);
}

// A mod that extends the history wins over a base file of the same name,
// in any case and in a sub-folder too; its files are read after the base's.
TEST_F(HistoryDataBaseTest, AModFileTakesThePlaceOfTheBaseFileOfItsName)
{
    WriteGameFile("mod/ww1.mod", "extend = history\n");
    // The folder and file name differ from the base file in case alone, and must still be taken as
    // the same file.
    WriteGameFile("mod/ww1/history/provinces/Austria/117 - VIENNA.txt", "owner = GER\n");
    WriteGameFile("mod/ww1/history/provinces/1 - London.txt", "manpower = 9\n");
    // The mod has to be loaded before StartNewGame, which is what reads the history files.
    ASSERT_TRUE(GetDirectorySettings()->LoadMod("ww1"));
    m_game.StartNewGame();
    EXPECT_EQ(Province(kVienna).GetOwner(), Tag("GER"));
    // The base file is replaced as a whole, not merged: the mod's file sets just an owner, so the
    // Austrian core is gone and the load line counts one entry. Province 1 has no owner for the
    // same reason.
    EXPECT_FALSE(Province(kVienna).IsCore(Tag("AUS")));
    EXPECT_EQ(Province(1).GetManpower(), CFixedPoint(9));
    EXPECT_TRUE(Province(1).GetOwner().IsNull());
    EXPECT_THAT(LoadedLines(), Contains("History loaded for #117 filename = "
                                        "mod/ww1/history/provinces/Austria/117 - VIENNA.txt entires = 1\n"));
}

} // namespace
