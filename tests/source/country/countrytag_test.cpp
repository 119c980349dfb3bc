/*
 * Checks country tags and the database that numbers and finds them. LoadCountries builds the
 * database from a text list, where index 0 is taken by the null country and the definitions follow
 * from 1. A lookup goes from the letters through a hash bucket to the stored tag, and from its
 * index to the country. Failed lookups give the null tag, which is why many tests expect index 0.
 */
#include "source/country/countrytag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "source/country/countrylist.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/country/countryworld.h"

namespace {

using CountryTagTest = CCountryWorldTest;

// Longer text is cut to three letters, while shorter or empty text is kept as it is. The index is
// stored unchanged in all these cases.
TEST_F(CountryTagTest, KeepsTheFirstThreeLettersAndTheIndex)
{
    struct Case
    {
        const char* text;
        const char* letters;
    };
    const Case cases[] = {{"GER", "GER"}, {"FRANCE", "FRA"}, {"UK", "UK"}, {"", ""}};
    for (const Case& c : cases) {
        const CCountryTag tag(c.text, 7);
        EXPECT_STREQ(tag.GetLetters(), c.letters) << c.text;
        EXPECT_EQ(tag.GetIndex(), 7) << c.text;
    }
}

TEST_F(CountryTagTest, TagsAreEqualWhenTheirIndexesAre)
{
    // Letters play no part in the comparison: another spelling with the same index is equal, and
    // the same letters with another index are not.
    EXPECT_EQ(kNullCountryTag, CCountryTag("---", 0));
    EXPECT_STREQ(kNullCountryTag.GetLetters(), "---");
    EXPECT_EQ(CCountryTag("GER", 3), CCountryTag("ger", 3));
    EXPECT_NE(CCountryTag("GER", 3), CCountryTag("GER", 4));
}

// The bucket is the sum of the first three letters modulo 64, and within a bucket case is ignored.
// GER sums to 222, bucket 30. A lower-case letter adds 32, so two of them add 64 and land in
// bucket 30 again, as with geR. One or three of them lead to bucket 62, where nothing is found.
TEST_F(CountryTagTest, LookupFindsATagInTheCaseOfItsDefinitionOrOneOfTheSameBucket)
{
    LoadCountries("GER = { }\nENG = { }\n");
    struct Case
    {
        const char* name;
        int index;
    } cases[] = {
        {"GER", 1}, {"ENG", 2}, {"geR", 1}, {"gEr", 1},     {"Ger", 1}, {"gER", 0},
        {"GEr", 0}, {"GeR", 0}, {"ger", 0}, {"GERMANY", 1}, {"GE", 0},  {"FRA", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupCountryTag(c.name).GetIndex(), c.index) << c.name;
    const CCountryTag found = LookupCountryTag("geR");
    EXPECT_STREQ(found.GetLetters(), "GER") << "the tag is returned as stored";
}

// Both names give index 0, but by different ways: XXX is stored in a bucket and comes back with
// its own letters, while --- is in none, and the null tag is simply the answer to a failed lookup.
TEST_F(CountryTagTest, XxxNamesTheNullCountryAndTheNullTagIsFoundByNotFinding)
{
    LoadCountries("GER = { }\n");
    const CCountryTag xxx = LookupCountryTag("XXX");
    EXPECT_STREQ(xxx.GetLetters(), "XXX");
    EXPECT_EQ(xxx.GetIndex(), 0);
    const CCountryTag null = LookupCountryTag("---");
    EXPECT_STREQ(null.GetLetters(), "---");
    EXPECT_EQ(null.GetIndex(), 0);
    EXPECT_EQ(null, CCountryTag());
}

TEST_F(CountryTagTest, LettersBeyondAsciiWithANegativeSumHaveNoBucket)
{
    // As signed chars these are -28, -10 and -4, which sum to -42. In C++ the remainder of -42 by
    // 64 is negative as well, so it is no bucket number and the tag cannot be filed. The count of
    // 3 is the null country, GER and this one.
    const std::string high = "\xE4\xF6\xFC";
    CCountryDataBase& database = LoadCountries("GER = { }\n" + high + " = { }\n");
    EXPECT_EQ(database.GetCount(), 3) << "the country exists";
    EXPECT_EQ(LookupCountryTag(high.c_str()).GetIndex(), 0) << "but cannot be looked up";
    EXPECT_EQ(LookupCountryTag("\x80\x80\x80").GetIndex(), 0);
}

TEST_F(CountryTagTest, IndexesFollowTheListAndBadEntriesAreSkipped)
{
    // LONGER, FR and the second ENG get no index, and the entries behind them close up without a
    // gap. Of the three just the duplicate is reported as an error.
    CCountryDataBase& database = LoadCountries("ENG = { color = { 1 2 3 } }\n"
                                               "LONGER = { color = { 1 2 3 } }\n"
                                               "FR = x\n"
                                               "FRA = { color = { 4 5 6 } }\n"
                                               "ENG = { color = { 7 8 9 } }\n"
                                               "GER = { color = { 1 2 3 } }\n");
    ASSERT_EQ(database.GetCount(), 4);
    const char* expected[] = {"---", "ENG", "FRA", "GER"};
    for (int index = 0; index < 4; ++index) {
        EXPECT_STREQ(database.GetTagOfIndex(index).GetLetters(), expected[index]);
        EXPECT_EQ(database.GetTagOfIndex(index).GetIndex(), index);
        EXPECT_EQ(CCountryTag::GetTagOfIndex(index).GetCountry(), database.GetCountry(index));
    }
    // An index past the end or below zero gives a null pointer, not the null country.
    EXPECT_EQ(database.GetCountry(4), nullptr);
    EXPECT_EQ(database.GetCountry(-1), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Duplicate Country Tag - ENG\n"});
    EXPECT_FLOAT_EQ(database.GetCountry(1)->GetColor(0).GetRed(), 1.0f) << "the first definition stays";
}

// ENG lacks a colour too but sits at index 1, so the one error is for GER at index 3.
TEST_F(CountryTagTest, CountriesFromIndexTwoWithoutColourAreReported)
{
    LoadCountries("ENG = { }\nFRA = { color = { 10 20 30 } }\nGER = { }\n");
    EXPECT_EQ(Errors(), std::vector<std::string>{"GER has no color defined. \n"});
    const std::vector<std::string> setup = log.GetLines(LOG_SETUP);
    ASSERT_EQ(setup.size(), 4u + CCountryDataBase::kBucketCount);
    EXPECT_EQ(setup[0], "Country ID #0 tag = --- name = \n");
    EXPECT_EQ(setup[3], "Country ID #3 tag = GER name = GER\n");
    EXPECT_EQ(setup[4 + ('X' * 3) % 64], "Bucket #" + std::to_string(('X' * 3) % 64) + " size = 1\n");
}

TEST_F(CountryTagTest, NamesAndAdjectivesComeFromTheTextDatabase)
{
    // The tag itself is the key of the name, and the tag with _ADJ that of the adjective.
    CreateTextDatabase(MakeBuffer("GER;Germany;x\nGER_ADJ;German;x\n"), 1);
    WriteGameFile("common/countries/Germany.txt", "color = { 1 2 3 }\n");
    // The list's path is relative to common and may use a backslash; the file name comes back with
    // forward slashes.
    LoadCountries("GER = \"countries\\Germany.txt\"\nITA = { }\n");
    const CCountryTag germany = LookupCountryTag("GER");
    EXPECT_EQ(germany.GetName(), "Germany");
    EXPECT_EQ(germany.GetAdjective(), "German");
    EXPECT_EQ(CCountryDataBase::GetFileName(germany), "common/countries/Germany.txt");
    const CCountryTag italy = LookupCountryTag("ITA");
    EXPECT_EQ(italy.GetName(), "ITA") << "a missing key renders as itself";
    EXPECT_EQ(CCountryDataBase::GetFileName(italy), "") << "an inline definition has no file";
    EXPECT_TRUE(germany.GetCountry()->HasColor());
    // The text database is global, so it is taken out again to keep these texts from reaching
    // later tests.
    SetTextDatabase(nullptr);
}

// Unlike a bad entry in the list, which is skipped, a missing file ends the loading.
TEST_F(CountryTagTest, AMissingDefinitionFileThrowsToTheCaller)
{
    EXPECT_THROW(LoadCountries("GER = \"countries/Nowhere.txt\"\n"), CFileException);
}

// The letters decide, and case counts: reb is no rebel tag, but REBELS is, as it is cut to REB.
// The null tag counts as real, since being real means no more than not being the rebels.
TEST_F(CountryTagTest, OnlyTheRebelTagIsNotReal)
{
    struct Case
    {
        CCountryTag tag;
        bool rebel;
    } cases[] = {
        {CCountryTag("REB", 5), true},
        {CCountryTag("reb", 5), false},
        {CCountryTag(), false},
        {CCountryTag("GER", 1), false},
        {CCountryTag("REBELS", 2), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tag.IsRebelTag(), c.rebel) << c.tag.GetLetters();
        EXPECT_EQ(c.tag.IsReal(), !c.rebel) << c.tag.GetLetters();
    }
}

// The keys color1 to color3 fill the slots 0 to 2 of the country found by tag. USA was not loaded,
// so its lookup gives index 0 and leads to the null country.
TEST_F(CountryTagTest, ColoursGoToTheirCountryOrToTheNullCountry)
{
    CCountryDataBase& database = LoadCountries("GER = { }\n");
    const std::string colours = "GER = { color1 = { 255 0 0 } color2 = { 0 255 0 } color3 = { 0 0 255 } }\n"
                                "USA = { color1 = { 0 0 255 } color2 = { 0 0 255 } color3 = { 0 0 255 } }\n";
    database.ReadColors(std::make_unique<CTokenReader>(new CTextLexer(MakeTextSource(colours)), "UNNAMED_SESSION"));
    const CCountry& germany = *database.GetCountry(1);
    EXPECT_FLOAT_EQ(germany.GetColor(0).GetRed(), 1.0f);
    EXPECT_FLOAT_EQ(germany.GetColor(1).GetGreen(), 1.0f);
    EXPECT_FLOAT_EQ(germany.GetColor(2).GetBlue(), 1.0f);
    EXPECT_FLOAT_EQ(germany.GetColor(2).GetRed(), 0.0f);
    EXPECT_FALSE(germany.HasColor()) << "the colour file does not set the map colour";
    EXPECT_FLOAT_EQ(database.GetCountry(0)->GetColor(0).GetRed(), 0.0f);
}

// A list is hostile to a tag when it holds an enemy of that tag. The rebels are everyone else's
// enemy without a declared war, and this works both ways, with them as the tag asked about or as
// the list's member.
TEST_F(CountryTagTest, AListHoldsAnEnemyOfTheRebelsAndOfNobodyElseInPeace)
{
    LoadCountries("GER = { }\nENG = { }\nREB = { }\n");
    const CCountryTag germany = LookupCountryTag("GER");
    const CCountryTag rebels = LookupCountryTag("REB");
    CCountryList list;
    EXPECT_FALSE(list.IsEnemy(rebels)) << "an empty list";
    list.AddTail(germany);
    EXPECT_FALSE(list.IsEnemy(germany)) << "no country is its own enemy";
    EXPECT_FALSE(list.IsEnemy(LookupCountryTag("ENG"))) << "no war";
    EXPECT_TRUE(list.IsEnemy(rebels));
    CCountryList rebelList;
    rebelList.AddTail(rebels);
    EXPECT_TRUE(rebelList.IsEnemy(germany));
}

} // namespace
