/*
 * Checks the generator of game folders from both ends. The plain tests compare the written files
 * byte for byte and try settings and folders that must be refused. The fixture tests generate a
 * world into the working directory, load it through the game's own loader, start a game on it and
 * then compare the live game state with the summary the generator returned. SmallWorld supplies
 * the base settings for all of them.
 */
#include "tools/gameworld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/loadedworld.h"
#include "tests/support/fixturepath.h"

namespace
{

namespace fs = std::filesystem;

CGameWorldSettings SmallWorld()
{
    CGameWorldSettings settings;
    // Tests that need other settings change a copy of these.
    settings.map = ScaleWorldSettings(1500);
    settings.countries = 20;
    // An absolute path, so it still holds when the fixture has made another folder the working
    // directory.
    settings.sampleFolder = SampleGameDir();
    return settings;
}

// Every file of the folder by its relative path, with its bytes.
std::map<std::string, std::string> ReadFolder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Keys are relative with forward slashes, so folders in different places compare equal and
        // "common/countries.txt" can be looked up.
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).generic_string()] = ReadFileBytes(entry.path().string());
    }
    return files;
}

TEST(GameWorldTest, TheSameSettingsWriteTheSameFilesAndAnotherSeedOtherOnes)
{
    const CTempDirectory first;
    const CTempDirectory second;
    const CTempDirectory reseeded;
    CGameWorldSettings settings = SmallWorld();
    WriteGameFolder(settings, first / "");
    WriteGameFolder(settings, second / "");
    // Only the seed changes, so a difference in the third folder comes from it alone.
    settings.map.seed = 2;
    WriteGameFolder(settings, reseeded / "");
    const std::map<std::string, std::string> files = ReadFolder(first / "");
    // Compares names as well as bytes: a file missing from or added to either folder fails too.
    EXPECT_TRUE(files == ReadFolder(second / ""));
    EXPECT_NE(files.at("common/countries.txt"), ReadFolder(reseeded / "").at("common/countries.txt"));
}

TEST(GameWorldTest, SettingsTheWorldCannotMeetAndAFolderInUseAreRefused)
{
    const CTempDirectory folder;
    // Each bad case starts from settings that work elsewhere in these tests, so the refusal comes
    // from the fields changed here.
    CGameWorldSettings tooMany = SmallWorld();
    tooMany.map = ScaleWorldSettings(100);
    tooMany.countries = 1000;
    CGameWorldSettings none = SmallWorld();
    none.countries = 0;
    CGameWorldSettings noSample = SmallWorld();
    noSample.sampleFolder = folder / "no such folder";
    for (const CGameWorldSettings& settings : {tooMany, none, noSample})
        EXPECT_THROW(WriteGameFolder(settings, folder / "world"), std::runtime_error);
    // A world written over another would mix the two.
    WriteFileBytes(folder / "world/history/countries/OLD - Old.txt", "capital = 1\n");
    // The settings are good this time; the file already in the folder is what must cause the
    // refusal, and it must survive unchanged.
    EXPECT_THROW(WriteGameFolder(SmallWorld(), folder / "world"), std::runtime_error);
    EXPECT_EQ(ReadFileBytes(folder / "world/history/countries/OLD - Old.txt"), "capital = 1\n");
}

// A small generated world as the working directory, loaded as the program
// loads it and set up as a new game, its log kept.
class GeneratedWorldTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        // The folder must be written before the world is emplaced, and the world loaded before the
        // game that runs on it.
        m_summary = WriteGameFolder(SmallWorld(), ".");
        m_world.emplace();
        m_game.emplace();
        m_game->StartNewGame();
        m_game->SetUp(1936);
    }

    void TearDown() override
    {
        // Releases in the reverse order of SetUp: the game before the world it uses, and the
        // base's folder last.
        m_game.reset();
        m_world.reset();
        CGameFolderTest::TearDown();
    }

    // Built with the fixture, before SetUp runs, so it is already there while the world is written
    // and loaded.
    CLogRecorder m_log;
    CGameWorldSummary m_summary;
    std::optional<CLoadedWorld> m_world;
    std::optional<CHeadlessGame> m_game;
};

TEST_F(GeneratedWorldTest, LoadsWithoutErrorsAndNamesEveryCountryAndProvince)
{
    // Covers errors from loading and from setting up the new game, as both ran in SetUp.
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    const CCountryDataBase& countries = GetCountryDataBase();
    // The null country comes first.
    ASSERT_EQ(countries.GetCount(), m_summary.countries + 1);
    // Starts at 1 to skip the null country: with 20 countries the count is 21 and the indices run
    // from 1 to 20.
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CCountryTag tag = countries.GetTagOfIndex(index);
        const std::string letters = tag.GetString().GetString();
        // A text equal to its own key, such as OLD or OLD_ADJ, counts as a missing name.
        EXPECT_NE(CCountryDataBase::GetNameText(tag).GetString(), letters);
        EXPECT_NE(CCountryDataBase::GetAdjectiveText(tag).GetString(), letters + "_ADJ");
    }
    // Province ids must run from 1 to the summary's count without a gap.
    for (int id = 1; id <= m_summary.provinces; ++id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        ASSERT_NE(province, nullptr) << id;
        EXPECT_EQ(province->GetName().GetString(), "Province " + std::to_string(id));
    }
}

TEST_F(GeneratedWorldTest, EveryCountryHoldsItsCapitalAndHasDivisionsOnItsOwnLand)
{
    const CCountryDataBase& countries = GetCountryDataBase();
    int divisions = 0;
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CCountry* country = GetCurrentGameState().GetCountryByIndex(index);
        const CCountryTag& tag = country->GetCountryTag();
        const CProvince* capital = GetCurrentGameState().GetProvince(country->GetTrueCapital());
        ASSERT_NE(capital, nullptr) << tag.GetString().GetString();
        EXPECT_EQ(capital->GetOwner(), tag);
        EXPECT_EQ(capital->GetController(), tag);
        int armies = 0;
        for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
            // Units that are not armies count neither towards the country's minimum of two nor
            // towards the total.
            if (!node->value->IsArmy())
                continue;
            ++armies;
            EXPECT_EQ(node->value->GetLocationProvince()->GetOwner(), tag) << node->value->GetLocation();
        }
        EXPECT_GE(armies, 2) << tag.GetString().GetString();
        divisions += armies;
    }
    // The sum over all real countries must match the summary, so a division lost in loading shows
    // here even if its country still has two.
    EXPECT_EQ(divisions, m_summary.divisions);
}

} // namespace
