/*
 * Loads the real country files of the sample game and checks that they are complete, free of
 * errors and unchanged by writing and reading. The fixture moves into the game folder and builds
 * the databases those files refer to before it loads the countries, and takes them down with the
 * countries first. The tests then walk all countries from index 1 and name the tag in a failure,
 * so that the faulty file can be found.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/text/textdatabase.h"
#include "source/country/graphicalculturetype.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/ministertype.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/divisiontemplate.h"
#include "source/units/subunitdatabase.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/country/countryworld.h"
#include "tests/source/economy/politicsworld.h"
#include "tests/support/fixturepath.h"

using testing::HasSubstr;

namespace {

// Runs in the sample game folder of the repository, which it only reads.
class CountrySampleTest : public testing::Test
{
protected:
    // The order matters: the data paths are relative, so the folder changes first, and the
    // cultures, units and politics must exist by the time the country files name them. The colours
    // come last because they are given to countries already loaded.
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(FixturesDir()) / ".." / ".." / "game");
        SetSystemInterface(new CSystem());
        InitIDSystem(0, 1);
        CreateDirectorySettings();
        std::ifstream texts("localisation/countries.csv", std::ios::binary);
        std::stringstream bytes;
        bytes << texts.rdbuf();
        CreateTextDatabase(MakeBuffer(bytes.str()), 1);
        ReadGraphicalCultureTypes(OpenDataFile("common/graphicalculturetype.txt"));
        // Their own tests check the unit files, which miss the map and the
        // technologies here; this one records what the countries log.
        LoadSubUnitDatabase();
        // The politics that the country files name.
        RegisterModifierTypes();
        LoadIdeologies(OpenDataFile("common/ideologies.txt"));
        LoadMinisterTypes(OpenDataFile("common/minister_types.txt"));
        LoadGovernmentPositions(OpenDataFile("common/government_positions.txt"));
        LoadGovernments(OpenDataFile("common/governments.txt"));
        LoadLaws(OpenDataFile("common/laws.txt"));
        log = std::make_unique<CLogRecorder>();
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        GetCountryDataBase().ReadColors(OpenDataFile("common/country_colors.txt"));
    }

    // The countries go first, while the politics, units and cultures they refer to still exist.
    // The system interface goes after its users, and the folder is put back so that later tests
    // find their own relative paths.
    void TearDown() override
    {
        ShutdownCountryDataBase();
        DestroyPoliticsDataBases();
        DestroyModifierTypes();
        FreeSubUnitDataBase();
        DestroyGraphicalCultureTypes();
        SetTextDatabase(nullptr);
        DestroyDirectorySettings();
        ShutdownIDSystem();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }

    // Made late in SetUp, just before the countries are loaded, hence a pointer and not a plain
    // member. It lives on through TearDown and goes with the fixture.
    std::unique_ptr<CLogRecorder> log;

private:
    std::filesystem::path m_previousFolder;
};

TEST_F(CountrySampleTest, EveryCountryHasItsNameFileAndColours)
{
    // Holds only what was logged from the loading of the countries on; an empty list means that
    // every file was read without an error.
    EXPECT_EQ(log->GetLines(LOG_ERROR), std::vector<std::string>());
    const CCountryDataBase& database = GetCountryDataBase();
    ASSERT_GE(database.GetCount(), 14);
    EXPECT_TRUE(LookupCountryTag("REB").IsRebelTag());
    for (int index = 1; index < database.GetCount(); ++index) {
        const CCountry& country = *database.GetCountry(index);
        const CCountryTag& tag = country.GetCountryTag();
        EXPECT_TRUE(country.HasColor()) << tag.GetLetters();
        EXPECT_NE(tag.GetName(), tag.GetString()) << tag.GetLetters();
        EXPECT_FALSE(tag.GetAdjective().IsEmpty()) << tag.GetLetters();
        EXPECT_THAT(CCountryDataBase::GetFileName(tag).GetString(), HasSubstr("common/countries/"));
        EXPECT_NE(country.GetColor(1).ToARGB(), country.GetColor(2).ToARGB()) << tag.GetLetters();
        // Looking up the letters must lead back to the same tag, so no two countries may answer to
        // the same letters.
        EXPECT_EQ(LookupCountryTag(tag.GetLetters()), tag);
    }
    EXPECT_EQ(LookupCountryTag("GER").GetName(), "Germany");
}

TEST_F(CountrySampleTest, EveryCountryReadsWritesAndReadsAgainToTheSameText)
{
    const CCountryDataBase& database = GetCountryDataBase();
    for (int index = 1; index < database.GetCount(); ++index) {
        CCountry& country = *database.GetCountry(index);
        const std::string written = WriteCountry(country);
        // The country is emptied before it reads its own text, so a value that is written but not
        // read back is missing from the second text and cannot survive from the first load.
        country.Reset();
        ReadCountry(country, written);
        EXPECT_EQ(WriteCountry(country), written) << country.GetCountryTag().GetLetters();
    }
    // Fixes the layout for one known template: the brigades stand on one line in their order,
    // repeated ones written out, with a space after the last.
    EXPECT_THAT(WriteCountry(*LookupCountryTag("GER").GetCountry()),
                HasSubstr("    GER_INFANTRY_DIVISION={\n"
                          "        infantry_brigade infantry_brigade infantry_brigade artillery_brigade \n    }\n"));
}

// Only the empty places a country keeps for the player's own templates have
// no brigades.
TEST_F(CountrySampleTest, EveryDefaultTemplateHasBrigades)
{
    const CCountryDataBase& database = GetCountryDataBase();
    for (int index = 1; index < database.GetCount(); ++index) {
        for (const CDivisionTemplate* divisionTemplate : database.GetCountry(index)->GetSavedTemplates()) {
            const CString& name = divisionTemplate->GetName();
            // Find gives 0 when the name begins with the prefix. The two sides must differ, so a
            // template with the prefix has to be empty and any other has to have brigades.
            EXPECT_NE(divisionTemplate->GetBrigades().IsEmpty(), name.Find("PW_TEMPLATE_", 0) != 0) << name.GetString();
        }
    }
}

} // namespace
