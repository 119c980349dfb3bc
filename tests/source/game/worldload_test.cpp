/*
 * Loads the game's data from a folder and checks what arrives: the sample world's databases and
 * map, the links between them, the neighbours of a country and the texts. The world and the text
 * database are shared by the whole process, so one test releases the world and loads it again, and
 * the text tests clear their database afterwards. The folder's files and a mod's settings must be
 * in place before the loading call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "source/combat/combatevent.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/units/subunitdatabase.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/samplegame.h"

namespace
{

// A key without a text comes back as the key itself, so a missing text shows up as its own name.
CString Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

class WorldLoadTest : public CSampleGameTest
{
};

TEST_F(WorldLoadTest, TheSampleWorldLoadsWholeAndLoadsAgainOnceReleased)
{
    // The first pass checks the world the fixture provides, the second the one that LoadWorld
    // builds at the end of the first. The second pass loads once more, which leaves a world in
    // place for the fixture's teardown.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        EXPECT_EQ(GetDefines()->GetStartDate(), CKovDate(1936, 1, 1));
        ASSERT_NE(GetMap(), nullptr);
        EXPECT_GT(GetMap()->GetNumProvinces(), 300);
        EXPECT_GT(GetBuildingDataBase().GetBuildingCount(), 0);
        EXPECT_GE(GetCountryDataBase().GetCount(), 14);
        EXPECT_EQ(Text("GER"), "Germany");
        EXPECT_EQ(GetTechnologyDataBase().GetNumberOfCategories(), 14);
        EXPECT_EQ(GetTechnologyDataBase().GetNumberOfFolders(), 6);
        for (int index = 1; index < GetBuildingDataBase().GetBuildingCount(); ++index)
            EXPECT_TRUE(GetBuildingDataBase().GetBuilding(index)->GetCompletionCategory()->IsValid()) << index;
        EXPECT_EQ(GetSubUnitDataBase().GetCount(), 33);
        EXPECT_EQ(GetCombatEventDataBase().GetCount(), 9);
        EXPECT_EQ(GetTechnologyDataBase().GetNumberOfTechnologies(), 46);
        EXPECT_EQ(GetBuildingDataBase().GetBuildingByName("radar_station")->GetEnablingTechnology(),
                  GetTechnologyDataBase().GetTechnologyByName("radar"));
        EXPECT_TRUE(GetSubUnitDataBase().GetFixedType(kSlotMilitia)->IsValid());
        EXPECT_EQ(GetSubUnitDataBase().GetFixedType(kSlotCarrier)->GetCompletionCategory(),
                  GetTechnologyDataBase().GetCategoryByName("naval_practical"));

        ReleaseWorld();
        EXPECT_EQ(GetMap(), nullptr);
        EXPECT_EQ(GetCountryDataBase().GetCount(), 0);
        EXPECT_EQ(CCurrentGameState::GetInstance(), nullptr);
        // Recording starts after the release, so only errors of the load itself are listed.
        CLogRecorder log;
        LoadWorld(1);
        EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    }
}

// A new game's starting spies count neighbours: the scenario's start knows
// them as a bookmark chosen in the front end does, loaded or reset.
TEST_F(WorldLoadTest, TheScenarioStartKnowsEachCountrysNeighbours)
{
    // The first pass looks at the world as loaded, the second at the same world after a reset.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        if (reset)
            ResetGameToScenario(false);
        const CCountry& germany = *LookupCountryTag("GER").GetCountry();
        EXPECT_TRUE(germany.IsNeighbour(LookupCountryTag("FRA")));
        EXPECT_TRUE(germany.IsNeighbour(LookupCountryTag("POL")));
        EXPECT_FALSE(germany.IsNeighbour(LookupCountryTag("ENG")));
    }
}

class LocalisationTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        CreateDirectorySettings();
    }
    void TearDown() override
    {
        SetTextDatabase(nullptr);
        DestroyDirectorySettings();
        CGameFolderTest::TearDown();
    }

    void WriteTexts(const std::string& name, const std::string& key, const std::string& text)
    {
        WriteGameFile(name, "#CODE;ENGLISH;x\n" + key + ";" + text + ";x\n");
    }
};

TEST_F(LocalisationTest, AModThatExtendsTheTextsReplacesTheBaseFilesOfItsExactNames)
{
    WriteTexts("localisation/texts.csv", "REPLACED", "base");
    WriteTexts("localisation/other.csv", "KEPT", "base");
    WriteTexts("localisation/cased.csv", "CASED", "base");
    WriteGameFile("mod/ww1.mod", "extend = localisation\n");
    WriteTexts("mod/ww1/localisation/texts.csv", "ADDED", "mod");
    WriteTexts("mod/ww1/localisation/Cased.csv", "MOD_CASED", "mod");
    ASSERT_TRUE(GetDirectorySettings()->LoadMod("ww1"));

    LoadTexts(1);
    // The mod's texts.csv takes the place of the whole base file; their keys are not merged, so
    // REPLACED has no text left. Cased.csv and cased.csv differ in case, so both are read.
    EXPECT_EQ(Text("REPLACED"), "REPLACED");
    EXPECT_EQ(Text("KEPT"), "base");
    EXPECT_EQ(Text("ADDED"), "mod");
    EXPECT_EQ(Text("CASED"), "base");
    EXPECT_EQ(Text("MOD_CASED"), "mod");
}

TEST_F(LocalisationTest, AFolderWithoutTextsIsNoGameFolder)
{
    // The file exists but holds no line, so the folder is there and the texts are not.
    WriteGameFile("localisation/empty.csv", "");
    try {
        LoadWorld(1);
        FAIL() << "loaded a world without texts";
    } catch (const CFileException& failure) {
        // Find gives -1 when the text is absent, so any other result means that the message was
        // found.
        EXPECT_NE(failure.GetText().Find("The working directory doesn't seem to be correct.", 0), -1);
    }
}

} // namespace
