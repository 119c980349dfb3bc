/*
 * Starts the application object on a platform without a display and judges it by log lines, global
 * game state and what the platform's sound objects wrote down. The fixture enters a copy of the
 * sample game and builds the start-up objects; a case then makes an application and calls Init, or
 * only ComputeChecksum where the file sum is enough. Mod files are written and loaded before that
 * call, since it is the one that reads them. The recording music and sound write into one
 * CSoundRecord held by the fixture, so the results stay readable although the application has
 * taken the objects over.
 */
#include "source/app/kovapplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/bookmarklist.h"
#include "source/app/messagehandler.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/economy/law.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/game/savegamefile.h"
#include "source/game/worldload.h"
#include "source/map/map.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/platform/tickingtimer.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/samplegamecopy.h"

namespace
{

using testing::HasSubstr;
using testing::StartsWith;

// What the sound and music objects that the platform makes were asked.
struct CSoundRecord
{
    bool madeMusic = false;
    bool madeSound = false;
    // -2 lies outside the fractions 0 to 1 that the cases expect, so a value still at -2 proves
    // that no volume was set.
    float musicFraction = -2.0f;
    float effectsFraction = -2.0f;
    std::string playedMusic;
    bool musicStarted = false;
};

// Overrides just the calls the cases look at and leaves the rest to CNullMusic. It keeps a
// reference, so the record must outlive the music object.
class CRecordingMusic : public CNullMusic
{
public:
    explicit CRecordingMusic(CSoundRecord& record) : m_record(record) {}
    bool Play(CString file) override
    {
        // Keeps the latest file only: a second Play would overwrite the first name.
        m_record.playedMusic = file.GetString();
        return true;
    }
    bool Start() override
    {
        m_record.musicStarted = true;
        return true;
    }
    bool SetVolumeFloat(float fraction) override
    {
        m_record.musicFraction = fraction;
        return true;
    }

private:
    CSoundRecord& m_record;
};

class CRecordingSound : public CNullSound
{
public:
    explicit CRecordingSound(CSoundRecord& record) : m_record(record) {}
    void SetEffectsVolume(float fraction) override { m_record.effectsFraction = fraction; }

private:
    CSoundRecord& m_record;
};

// The flags are set when an object is asked for, not when it is used, so a false flag proves that
// the application did not ask for that object. Both objects write into the same record.
class CRecordingPlatform : public CNullPlatform
{
public:
    explicit CRecordingPlatform(CSoundRecord& record) : m_record(record) {}
    std::unique_ptr<CMusic> CreateMusic() override
    {
        m_record.madeMusic = true;
        return std::make_unique<CRecordingMusic>(m_record);
    }
    std::unique_ptr<CSound> CreateSound() override
    {
        m_record.madeSound = true;
        return std::make_unique<CRecordingSound>(m_record);
    }

private:
    CSoundRecord& m_record;
};

// Each case has a copy of the sample game as the working directory, with
// the program's start-up objects and texts, and makes the application on
// a platform without a display.
class KovApplicationTest : public CGameFolderTest
{
protected:
    // The base class goes first, so that the start-up objects are made with the game folder
    // already in place.
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
    }

    // Undoes SetUp in reverse: the application goes while the start-up objects and the game folder
    // still exist. Cases that have reset the application themselves lose nothing, as resetting an
    // empty pointer does nothing.
    void TearDown() override
    {
        m_application.reset();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    // Takes the raw pointer before the platform is moved away, since the application owns it from
    // then on; m_platform is therefore of use only while that application lives. On a second call
    // the new application is built before the assignment destroys the old one, which is why
    // callers that need several in a row reset m_application in between.
    CKovApplication& MakeApplication()
    {
        auto platform = std::make_unique<CRecordingPlatform>(m_sound);
        m_platform = platform.get();
        m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, std::move(platform));
        return *m_application;
    }

    // Writes the mod's description to mod/m.mod; the mod's own files belong under mod/m/ and are
    // written by the case. The assertion leaves this helper only, so after a failed load the
    // calling case still runs on.
    void LoadMod(const std::string& modFile)
    {
        WriteGameFile("mod/m.mod", modFile);
        ASSERT_TRUE(GetDirectorySettings()->LoadMod("m"));
    }

    void CopyGameFile(const std::string& from, const std::string& to) { WriteGameFile(to, ReadGameFile(from)); }

    // Sums the files as they are now, with the mod loaded now. No Init is needed, which keeps the
    // many sums of the checksum cases cheap, and a new application each time means that no earlier
    // sum is carried over.
    int ChecksumOfFiles()
    {
        MakeApplication().ComputeChecksum();
        const int checksum = m_application->GetVersion().GetDataChecksum();
        m_application.reset();
        return checksum;
    }

    // Members are destroyed from the last to the first, so m_application goes before the settings
    // and the sound record it points to, even without TearDown.
    std::unique_ptr<CSampleStartUp> m_startUp;
    CSettings m_settings;
    CSoundRecord m_sound;
    CRecordingPlatform* m_platform = nullptr;
    std::unique_ptr<CKovApplication> m_application;
};

// The lines of the channel that begin with one of the prefixes, in order.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& prefixes)
{
    // Collects the matching prefix and not the line itself, so a caller can compare the result
    // with its own list of prefixes. The two are equal only if each prefix began one line and the
    // lines came in that order: a missing line makes the result shorter, a repeated one longer.
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const std::string& prefix : prefixes) {
            // Position 0 is valid even for an empty line, and a line shorter than the prefix
            // simply compares as unequal.
            if (line.compare(0, prefix.size(), prefix) == 0)
                found.push_back(prefix);
        }
    }
    return found;
}

TEST_F(KovApplicationTest, InitLoadsTheSampleWorldInTheStartUpsOrder)
{
    CLogRecorder log;
    MakeApplication().Init();

    EXPECT_EQ(LinesStartingWith(log.GetLines(LOG_KERNEL_RELEASE),
                                {"Initialise Defines", "App Init", "Cursors Defines", "Sound...",
                                 "Initialise Graphics...", "Graphics Done"}),
              std::vector<std::string>({"Initialise Defines", "App Init", "Cursors Defines", "Sound...",
                                        "Initialise Graphics...", "Graphics Done"}));
    // The prefixes stop where the text begins to vary, such as before the sum in "Checksum is Brel
    // v1.1b (" and, in the timing list, before the seconds after "<". Up to there they must match
    // the log letter for letter, the double space in "CSubUnitDataBase  Initialized" included.
    const std::vector<std::string> setup = {"IdeologyDataBase Initialized",
                                            "TechnologyDatabase Phase #1 Initialized",
                                            "Static Modifiers Initialized",
                                            "MinisterTypeDataBase Initialized",
                                            "GovernmentPositionDataBase Initialized",
                                            "BuildingDatabase Initialized",
                                            "GovernmentDatabase Initialized",
                                            "Map Initialized",
                                            "CSubUnitDataBase  Initialized",
                                            "CombatEvents Modifiers Initialized",
                                            "TechnologyDatabase Phase #2 Initialized",
                                            "LawDataBase Initialized",
                                            "CountryDatabase Initialized",
                                            "Historical Models Initialized",
                                            "Traits Modifiers Initialized",
                                            "OccupationPolicyDataBase Initialized",
                                            "Triggered Modifiers Initialized",
                                            "On Actions Initialized",
                                            "Rebel Types Initialized",
                                            "History Initialized",
                                            "Checksum is Brel v1.1b ("};
    EXPECT_EQ(LinesStartingWith(log.GetLines(LOG_SETUP), setup), setup);
    const std::vector<std::string> timing = {
        "Initiliasing Music & Sound<", "Loading .gfx files <", "Initialise Graphics<", "Loading GUI <",
        "Loading Databases <", "units&techh database <", "country database <", "final pass of databases <",
        "Loading History Database <", "****> databases was total of <", "Loading Events <",
        "Loading Soundeffects <", "Loading Flags <", "history execute <", "Idler Initialised <",
        "Creating checksum for all files took "};
    EXPECT_EQ(LinesStartingWith(log.GetLines(LOG_TIMING), timing), timing);
    // The order alone would not show a file that was read with complaints; the empty error channel
    // does.
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 1, 1));
    ASSERT_EQ(CBookmarkList::GetInstance().GetBookmarks().GetSize(), 2);
    EXPECT_EQ(CBookmarkList::GetInstance().GetBookmarks().GetHead()->value.GetCountries().GetSize(), 5);
    EXPECT_EQ(m_application->GetVersion().GetMinimumValue(), CFixedPoint::FromRawSaturated(1010));
}

// Each timing line reads the clock once and starts the next measure there,
// so that every step reports its own second.
TEST_F(KovApplicationTest, EachTimingLineMeasuresOnlyItsOwnStep)
{
    // This clock moves on by one second at each reading. A line that ends in <1> thus had exactly
    // one reading since the measure began, while a second reading within a step would give <2>.
    CTickingClockSystem<CSystem> system;
    CLogRecorder log;
    m_application =
        std::make_unique<CKovApplication>(&system, &m_settings, std::make_unique<CRecordingPlatform>(m_sound));
    m_application->Init();
    // The clock is a local variable and the application holds a pointer to it, so the application
    // has to go here; left to TearDown, it would outlive the clock.
    m_application.reset();

    int steps = 0;
    for (const std::string& line : log.GetLines(LOG_TIMING)) {
        // Passes over lines that do not close with ">", which are not step times. The size test
        // must come first: for a line of one character, size() - 2 would wrap round to a huge
        // position and compare would throw.
        if (line.size() < 2 || line.compare(line.size() - 2, 2, ">\n") != 0)
            continue;
        ++steps;
        EXPECT_THAT(line, testing::EndsWith("<1>\n"));
    }
    // Without this count the loop would also pass if no line had matched. It equals the number of
    // timing prefixes with "<" in the case above: 16 entries less the checksum line.
    EXPECT_EQ(steps, 15);
}

TEST_F(KovApplicationTest, AModThatExtendsTheCommonFolderGivesOnlyTheFilesItHas)
{
    const std::string laws = ReadGameFile("common/laws.txt");
    std::string modLaws = laws;
    // 14 is the length of "volunteer_army", and only its first occurrence is renamed. If the
    // sample no longer had that law, find would return npos and replace would throw, so the case
    // cannot pass by accident.
    modLaws.replace(modLaws.find("volunteer_army"), 14, "mod_volunteers");
    WriteGameFile("mod/m/common/laws.txt", modLaws);
    LoadMod("extend = common\n");
    MakeApplication().Init();
    EXPECT_NE(GetLawDataBase().GetLawByName("mod_volunteers"), nullptr);
    // The old name must be gone, as the mod's laws.txt is read instead of the base file and not in
    // addition to it. The mod has no other file in common, so an Init that runs through shows that
    // the rest came from the base folder.
    EXPECT_EQ(GetLawDataBase().GetLawByName("volunteer_army"), nullptr);
    EXPECT_NE(GetMap(), nullptr);
}

TEST_F(KovApplicationTest, AFileMissingFromAReplacingModEndsTheStartUpWithABox)
{
    // Gives the mod every file directly in common except countries.txt. The iterator does not go
    // down into subfolders, and the folders themselves are left out by is_regular_file.
    for (const auto& entry : std::filesystem::directory_iterator("common")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "countries.txt")
            CopyGameFile("common/" + name, "mod/m/common/" + name);
    }
    LoadMod("replace = common\n");
    CLogRecorder log;
    // The exception leaves Init even though the box has been shown. MakeApplication had already
    // stored the application by then, so the platform is still alive and its boxes can be read
    // below.
    EXPECT_THROW(MakeApplication().Init(), CFileException);
    ASSERT_EQ(m_platform->GetShownBoxes().size(), 1u);
    EXPECT_EQ(m_platform->GetShownBoxes()[0].caption, "File exception!");
    EXPECT_THAT(m_platform->GetShownBoxes()[0].text.GetString(), StartsWith("File exception:\n"));
    EXPECT_THAT(m_platform->GetShownBoxes()[0].text.GetString(), HasSubstr("countries.txt"));
    EXPECT_THAT(log.GetLines(LOG_ERROR), testing::Contains(StartsWith("File exception:\n")));
}

// Names compare without regard to case: the mod's file replaces the base
// file and is read after every base file.
TEST_F(KovApplicationTest, AModLayoutFileReplacesTheBaseFileOfItsNameAndComesLast)
{
    WriteGameFile("interface/X.gui", "guiTypes = {\n}\n");
    WriteGameFile("mod/m/interface/x.gui", "guiTypes = {\n}\n");
    LoadMod("extend = interface\n");
    CLogRecorder log;
    MakeApplication().Init();
    std::vector<std::string> read;
    for (const std::string& line : log.GetLines(LOG_SETUP)) {
        // rfind with position 0 can match only at the very start of the line, which makes it a
        // test for a prefix.
        if (line.rfind("Loaded GUI Definition File: ", 0) == 0)
            read.push_back(line);
    }
    // The sample's other layout files are read too, before the mod's.
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.back(), "Loaded GUI Definition File: mod/m/interface/x.gui\n");
    EXPECT_THAT(read, testing::Contains("Loaded GUI Definition File: interface/core.gui\n"));
    EXPECT_THAT(read, testing::Not(testing::Contains("Loaded GUI Definition File: interface/X.gui\n")));
}

TEST_F(KovApplicationTest, ACustomMessageTypesFileReplacesTheInterfacesFile)
{
    WriteGameFile("messagetypes_custom.txt", "CUSTOM_TYPE = { }\n");
    MakeApplication().Init();
    CList<CMessageType*> types;
    CMessageHandler::GetInstance().GetMessageTypes(types);
    // The size is the real check: if the custom file were merely added to the interface's file,
    // its types would be in the list too.
    ASSERT_EQ(types.GetSize(), 1);
    EXPECT_EQ(types.GetHeadData()->GetName(), "CUSTOM_TYPE");
}

// One row gives the master volume and what it must lead to. The field fractions holds for music
// and effects alike, and -2 there means that the record was left untouched.
struct CVolumeCase
{
    float master;
    bool realObjects;
    float fractions;
    bool titleMusic;
};

// Only a negative master volume turns sound off. At 0 the real objects are made and set to
// fraction 0, but the title music does not start; at 100, with the other settings at their
// defaults, the fraction is 1.0 and the title music plays.
TEST_F(KovApplicationTest, TheMasterVolumeChoosesTheSoundObjectsAndTheTitleMusic)
{
    const CVolumeCase cases[] = {
        {-1.0f, false, -2.0f, false},
        {0.0f, true, 0.0f, false},
        {100.0f, true, 1.0f, true},
    };
    for (const CVolumeCase& c : cases) {
        SCOPED_TRACE(c.master);
        // A fresh record for each row, so that flags set by the row before cannot satisfy this
        // one. The log recorder is new in each round for the same reason, which lets the message
        // be counted as exactly 0 or 1.
        m_sound = CSoundRecord();
        m_settings.m_masterVolume = c.master;
        CLogRecorder log;
        MakeApplication().Init();
        EXPECT_EQ(m_application->IsSoundDisabled(), !c.realObjects);
        EXPECT_EQ(m_sound.madeMusic, c.realObjects);
        EXPECT_EQ(m_sound.madeSound, c.realObjects);
        EXPECT_FLOAT_EQ(m_sound.musicFraction, c.fractions);
        EXPECT_FLOAT_EQ(m_sound.effectsFraction, c.fractions);
        EXPECT_EQ(m_sound.musicStarted, c.titleMusic);
        EXPECT_EQ(m_sound.playedMusic, c.titleMusic ? "music/titletheme_brel.mp3" : "");
        const std::vector<std::string> setup = log.GetLines(LOG_SETUP);
        EXPECT_EQ(std::count(setup.begin(), setup.end(),
                             "Sound disabled (mastervolume is set to a negative value in settings.txt).\n"),
                  c.realObjects ? 0 : 1);
        // The old objects refer to m_sound, so they go before the next round overwrites it.
        m_application.reset();
    }
}

// A machine without a sound card.
class CSilentPlatform : public CNullPlatform
{
public:
    std::unique_ptr<CSound> CreateSound() override
    {
        // The failure comes as an exception from the factory, so Init itself has to catch it and
        // carry on.
        throw CSoundException(__LINE__, __FILE__, "no sound card");
    }
};

TEST_F(KovApplicationTest, ASoundCardThatCannotBeOpenedLeavesTheSilentSound)
{
    CLogRecorder log;
    m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings,
                                                      std::make_unique<CSilentPlatform>());
    m_application->Init();
    // The cast yields null for another kind of sound and for no sound at all, so this one check
    // proves both that a sound object is set and that it is the silent one.
    EXPECT_NE(dynamic_cast<CNullSound*>(GetSound()), nullptr);
    EXPECT_THAT(log.GetLines(LOG_SETUP),
                testing::Contains("Failed to initialize sound. Sound card not installed.\n"));
}

struct CChecksumCase
{
    const char* file;
    bool changes;
};

// Rule data, scripts, history and the map take part; drawings, layouts,
// texts and sounds do not.
TEST_F(KovApplicationTest, TheChecksumSumsTheRuleDataAndHistoryOnly)
{
    // The folder alone does not decide: map/default.map counts while map/definition.csv does not.
    // The path under provinces/Germany checks that subfolders of history are summed as well.
    const CChecksumCase cases[] = {
        {"history/provinces/Germany/999 - Nowhere.txt", true},
        {"history/provinces/1 - London.txt", true},
        {"common/defines.lua", true},
        {"common/laws.txt", true},
        {"map/default.map", true},
        {"interface/core.gfx", false},
        {"interface/core.gui", false},
        {"map/definition.csv", false},
        {"interface/sound.sfx", false},
        {"localisation/startup.csv", false},
    };
    const int unchanged = ChecksumOfFiles();
    // Two sums over the same files must agree, or a difference found below would prove nothing.
    EXPECT_EQ(ChecksumOfFiles(), unchanged);
    for (const CChecksumCase& c : cases) {
        SCOPED_TRACE(c.file);
        // A file that does not exist counts as empty text here; it is created for its row and
        // removed afterwards, while a file with text gets that text back. One row's change thus
        // does not reach the next.
        const std::string before = std::filesystem::exists(c.file) ? ReadGameFile(c.file) : std::string();
        WriteGameFile(c.file, before + "\n# changed\n");
        EXPECT_EQ(ChecksumOfFiles() != unchanged, c.changes);
        if (before.empty())
            std::filesystem::remove(c.file);
        else
            WriteGameFile(c.file, before);
    }
}

TEST_F(KovApplicationTest, AModThatReplacesAFolderSumsOnlyTheModsFiles)
{
    const int base = ChecksumOfFiles();
    for (const auto& entry : std::filesystem::directory_iterator("events"))
        CopyGameFile("events/" + entry.path().filename().string(), "mod/m/events/" + entry.path().filename().string());
    LoadMod("replace = events\n");
    // The mod's files are exact copies, so an equal sum shows that the folder they are read from
    // does not enter into it.
    EXPECT_EQ(ChecksumOfFiles(), base);
    WriteGameFile("events/extra.txt", "# only in the base folder\n");
    // With the folder replaced, a file that only the base has must not count.
    EXPECT_EQ(ChecksumOfFiles(), base);
}

TEST_F(KovApplicationTest, ResettingToTheScenarioGivesTheSameGameEachTime)
{
    MakeApplication().Init();
    CCurrentGameState& state = GetCurrentGameState();
    state.AddPlayer(CPlayer("Player", 1));
    // Uses up one unit id and one convoy id, so that the counters have moved and the check for 1
    // below has something to prove.
    NewUnitId();
    NewConvoyId();
    // The argument decides about the players: false keeps the one added above, true clears the
    // list, as the second reset shows.
    ResetGameToScenario(false);
    EXPECT_EQ(state.GetPlayers().GetSize(), 1);
    for (EIdCounter counter : {kRebelIds, kUnitIds, kConvoyIds, kTheatreIds})
        EXPECT_EQ(GetNextId(counter), 1) << counter;
    WriteSaveGame(state, "first.brel");
    // Moves the date away from the start, so that the second reset has a change to undo before the
    // games are compared.
    state.SetDate(CKovDate(1937, 5, 1));
    ResetGameToScenario(true);
    EXPECT_EQ(state.GetPlayers().GetSize(), 0);
    EXPECT_EQ(state.GetDate(), CKovDate(1936, 1, 1));
    WriteSaveGame(state, "second.brel");
    // The first save was written with a player in the list and the second without, so equal files
    // also mean that the list leaves no trace in a save.
    EXPECT_EQ(ReadGameFile("first.brel"), ReadGameFile("second.brel"));
}

TEST_F(KovApplicationTest, AnApplicationWithoutInitHasNothingToReleaseButItsSession)
{
    CLogRecorder log;
    CKovApplication& application = MakeApplication();
    EXPECT_EQ(application.GetKovGraphics(), nullptr);
    EXPECT_EQ(application.GetGui(), nullptr);
    EXPECT_EQ(application.GetGraphicalMap(), nullptr);
    EXPECT_NE(application.GetSession(), nullptr);
    // No result is checked: the call only has to get through without graphics, windows or a map.
    application.UpdateSession();
    application.BumpDataChecksum();
    EXPECT_EQ(application.GetVersion().GetDataChecksum(), 1);
    application.CreateGraphicalMap();
    CGraphicalMap* map = application.GetGraphicalMap();
    // Counted after the first creation. A second call must keep the same map and add no timing
    // line, which shows that it returned without building anything.
    const std::size_t timingLines = log.GetLines(LOG_TIMING).size();
    application.CreateGraphicalMap();
    EXPECT_EQ(application.GetGraphicalMap(), map);
    EXPECT_EQ(log.GetLines(LOG_TIMING).size(), timingLines);
    m_application.reset();
    // The global map must not outlive the application.
    EXPECT_EQ(GetMap(), nullptr);
}

} // namespace
