/*
 * Saves a country's colour back into its definition file and checks that nothing else in the file
 * changes. LoadGermany writes the file, loads the country from it and then gives it a different
 * colour in memory, so a rewritten line can be told from an old one. The tests cover a normal
 * save, a write that fails and a file that cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "tests/source/country/countryworld.h"

namespace
{

constexpr const char* kGermanyFile = "common/countries/Germany.txt";

class CountryColorFileTest : public CCountryWorldTest
{
protected:
    // GER defined by its own file, with the colour (0.5, 0.25, 1).
    CCountry& LoadGermany(const std::string& file)
    {
        WriteGameFile(kGermanyFile, file);
        CCountry& germany =
            *LoadCountries("GER = \"countries/Germany.txt\"\nENG = { color = { 1 2 3 } }\n").GetCountry(1);
        // The file holds values up to 255, so these are scaled on saving: 0.5 gives 127.5, 0.25
        // gives 63.75 and 1 gives 255.
        germany.SetColor(0, CColor(0.5f, 0.25f, 1.0f, 1.0f));
        return germany;
    }
};

TEST_F(CountryColorFileTest, OnlyTheColorKeyIsRewrittenAndEveryOtherLineIsKept)
{
    // Only the second and the last line have the key itself. The comment, color2 and the
    // capitalised Color must stay, and the indented line loses its tab when it is rewritten.
    CCountry& germany = LoadGermany("# the color of the map\ncolor = { 1 2 3 }\n  color2 = { 4 5 6 }\n"
                                    "Color = { 7 8 9 }\n\tcolor= { 0 0 0 }\n");
    germany.SaveColorToFile();
    EXPECT_EQ(ReadGameFile(kGermanyFile), "# the color of the map\ncolor = {127.5 63.75 255 }\n  color2 = { 4 5 6 }\n"
                                          "Color = { 7 8 9 }\ncolor = {127.5 63.75 255 }\n");
    EXPECT_FALSE(std::filesystem::exists(std::string(kGermanyFile) + ".tmp"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CountryColorFileTest, AFailedWriteLeavesTheFileAsItWasAndIsLogged)
{
    const std::string original = "color = { 1 2 3 }\n";
    CCountry& germany = LoadGermany(original);
    // A directory in the place of the temporary file makes it impossible to open that file for
    // writing, so the save fails before the original is touched.
    std::filesystem::create_directory(std::string(kGermanyFile) + ".tmp");
    germany.SaveColorToFile();
    EXPECT_EQ(ReadGameFile(kGermanyFile), original);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind("Could not save the colour: ", 0), 0u) << Errors()[0];
}

TEST_F(CountryColorFileTest, ACountryWithoutAReadableFileWritesNothing)
{
    CCountry& germany = LoadGermany("color = { 1 2 3 }\n");
    std::filesystem::remove(kGermanyFile);
    germany.SaveColorToFile();
    EXPECT_FALSE(std::filesystem::exists(kGermanyFile));
    // England is defined inline and has no file of its own. Its save must not build a file name
    // from the suffix alone, and it logs the second of the two errors.
    GetCountryDataBase().GetCountry(2)->SaveColorToFile();
    EXPECT_FALSE(std::filesystem::exists("_tmp"));
    EXPECT_FALSE(std::filesystem::exists(".tmp"));
    EXPECT_EQ(Errors().size(), 2u);
}

} // namespace
