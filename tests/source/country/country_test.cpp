/*
 * Reads country blocks as text and binary, writes them out again and compares the result with
 * fixtures or expected fragments. The fixture class loads a small country database from text, and
 * most tests feed pairs into Germany and look at the save block that comes back. Several tests
 * read that block in again, so that reading and writing are held to each other. The countries,
 * leaders, ministers, game state and log are shared through global accessors. A test that fills a
 * further database therefore empties its countries or frees that database before it ends.
 */
#include "source/country/country.h"
#include "source/events/missiondatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/country/graphicalculturetype.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/units/divisiontemplate.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/country/countryworld.h"
#include "tests/support/fixturepath.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// Opened in binary mode so that the bytes arrive unchanged, which matters for the binary message
// fixture and for exact comparison of line endings. A file that cannot be opened gives an empty
// string, so the mistake shows up in the test that uses the text, not here.
std::string ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(FixturesDir()) + "/countries/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class CountryTest : public CCountryWorldTest
{
protected:
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        LoadCountries("GER = { color = { 1 2 3 } }\nENG = { color = { 4 5 6 } }\nITA = { color = { 7 8 9 } }\n");
    }

    // Indexes follow the order of the text given to LoadCountries and start at 1 for the first
    // country in it. With GER first and ENG second, a country put before them in SetUp would shift
    // both accessors.
    CCountry& Germany() { return *GetCountryDataBase().GetCountry(1); }
    CCountry& England() { return *GetCountryDataBase().GetCountry(2); }

    // The save block after reading the text into Germany.
    std::string AfterReading(const std::string& pairs)
    {
        // The country is not reset first, so a second call reads on top of what the first one
        // left. Tests that need a fresh country call Reset in between.
        ReadCountry(Germany(), "GER = {\n" + pairs + "\n}\n");
        return WriteCountry(Germany());
    }
};

std::vector<std::string> TemplateNames(const CCountry& country)
{
    std::vector<std::string> names;
    for (const CDivisionTemplate* divisionTemplate : country.GetSavedTemplates())
        names.push_back(divisionTemplate->GetName().GetString());
    return names;
}

// Both ends are included: 0 to 11 gives twelve names and 3 to 11 gives nine.
std::vector<std::string> NumberedTemplates(int first, int last)
{
    std::vector<std::string> names;
    for (int number = first; number <= last; ++number)
        names.push_back("PW_TEMPLATE_" + std::to_string(number));
    return names;
}

TEST_F(CountryTest, ANewCountryWritesEveryKeyInTheSaveOrder)
{
    // The whole block is compared, not fragments, so a new key or a changed order in the writer
    // also needs a change in the fixture.
    EXPECT_EQ(WriteCountry(Germany()), ReadFixture("new_country.txt"));
}

TEST_F(CountryTest, ResetGivesEvenSlidersAndTwelveTemplates)
{
    // Each list has the wrong length on purpose: seven production values are more than there are
    // sliders, and two leadership values are fewer. The single template replaces the twelve
    // default ones.
    AfterReading("distribution = { 1 2 3 4 5 6 7 }\nleadership = { 70 10 }\n"
                 "saved_templates = { A = { infantry } }");
    EXPECT_EQ(Germany().GetProductionSlider(4), CFixedPoint(5)) << "the values beyond the sliders are dropped";
    EXPECT_EQ(Germany().GetLeadershipSlider(0), CFixedPoint(70));
    EXPECT_EQ(Germany().GetLeadershipSlider(2), CFixedPoint(25)) << "a short list leaves the rest";
    EXPECT_EQ(TemplateNames(Germany()), std::vector<std::string>{"A"});
    Germany().Reset();
    // Reset has to overwrite sliders that the text set as well as those it never touched, so the
    // loops go over the full counts.
    for (int index = 0; index < CCountry::kProductionSliderCount; ++index)
        EXPECT_EQ(Germany().GetProductionSlider(index), CFixedPoint(20));
    for (int index = 0; index < CCountry::kLeadershipSliderCount; ++index)
        EXPECT_EQ(Germany().GetLeadershipSlider(index), CFixedPoint(25));
    // The template A that was read must be gone, and the numbered names start again at 0.
    EXPECT_EQ(TemplateNames(Germany()), NumberedTemplates(0, 11));
}

TEST_F(CountryTest, SavedTemplatesAreRebuiltFromTheDefaults)
{
    // The default templates below name infantry and motorized, so those definitions are loaded
    // before the country file is read.
    WriteGameFile("units/brigades.txt", "infantry = { } motorized = { }");
    LoadSubUnitDatabase();
    ReadCountryFile(Germany(), "default_templates = { INF = { infantry infantry } MOT = { motorized } ART = { } }");
    std::vector<std::string> expected = {"INF", "MOT", "ART"};
    // Added templates are numbered by their place in the list, not from zero. Three defaults take
    // places 0 to 2, so the added ones run from 3 to 11 and bring the total to twelve.
    const std::vector<std::string> added = NumberedTemplates(3, 11);
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(TemplateNames(Germany()), expected);
    EXPECT_THAT(WriteCountry(Germany()), HasSubstr("    INF={\n        infantry infantry \n    }\n"));

    std::string many;
    for (int number = 0; number < 13; ++number)
        many += " T" + std::to_string(number) + " = { }";
    // T0 to T12 are thirteen defaults. The limit of twelve only decides how many templates are
    // added; it does not cut off defaults, so the rebuild returns 13.
    ReadCountryFile(England(), "default_templates = {" + many + " }");
    EXPECT_EQ(England().RebuildSavedTemplates(), 13) << "more than twelve defaults get no added templates";
    FreeSubUnitDataBase();
}

TEST_F(CountryTest, ConditionalKeysFollowTheirValues)
{
    // Each case gives the pairs to read, a text the save must contain and one it must not. An
    // unset or empty mission is left out, and so is a rebel acceptance of version 1.12.1, while
    // 2.1.1 is written with four parts as 2.1.1.0. USA is not among the loaded countries, so it
    // comes back as the null tag. The absent text "last_mission=" keeps its equals sign because
    // last_mission_cancel is expected in the same block.
    struct Case
    {
        const char* pairs;
        const char* present;
        const char* absent;
    } cases[] = {
        {"", "election=yes\n", "last_rebel_acceptance"},
        {"election = no", "election=no\n", "election=yes"},
        {"last_rebel_acceptance = \"1.12.1\"", "last_election", "last_rebel_acceptance"},
        {"last_rebel_acceptance = \"2.1.1\"", "last_rebel_acceptance=\"2.1.1.0\"\n", "human"},
        {"last_mission = \"no_mission\"", "last_mission_cancel", "last_mission="},
        {"last_mission = \"\"", "last_mission_cancel", "last_mission="},
        {"last_mission = \"take_austria\"", "last_mission=\"take_austria\"\n", "active_mission"},
        {"human = yes", "flags", "human"},
        {"mobilize = no government_in_exile = no", "flags", "mobilize"},
        {"mobilize = yes", "mobilize=yes\n", "government_in_exile"},
        {"historical_friends = { ITA USA }", "historical_friends={\nITA --- }\n", "slider_locks"},
    };
    for (const Case& c : cases) {
        // Without the reset, a value from the case before, such as election=no, would still be
        // there and spoil the checks for absent keys.
        Germany().Reset();
        const std::string written = AfterReading(c.pairs);
        EXPECT_THAT(written, HasSubstr(c.present)) << c.pairs;
        EXPECT_THAT(written, Not(HasSubstr(c.absent))) << c.pairs;
        // The block is read over the filled country without a reset. A list that was appended to
        // instead of replaced would grow here, as with the historical friends, and the second text
        // would differ.
        ReadCountry(Germany(), written);
        EXPECT_EQ(WriteCountry(Germany()), written) << c.pairs;
    }
}

TEST_F(CountryTest, OnlyACountryWithAHumanControllerAndNotTheRebelsSavesHuman)
{
    LoadCountries("GER = { color = { 1 2 3 } }\nREB = { color = { 4 5 6 } }\nENG = { color = { 7 8 9 } }\n");
    CCountryDataBase& database = GetCountryDataBase();
    std::vector<CCountry*> countries;
    for (int index = 0; index < database.GetCount(); ++index)
        countries.push_back(database.GetCountry(index));
    CCurrentGameState& state = GetCurrentGameState();
    // The state gets the countries in database order, including index 0, so that an index means
    // the same country in both.
    state.SetCountries(countries);
    struct Case
    {
        int index;
        int controller;
        // Index 1 is GER, 2 is REB and 3 is ENG. Controller 0 means no human, while 1 and 2 both
        // count as one. The rebels stay without the key even with controller 1.
        bool human;
    } cases[] = {{1, 1, true}, {1, 2, true}, {1, 0, false}, {2, 1, false}, {3, 0, false}};
    for (const Case& c : cases) {
        CCountry& country = *database.GetCountry(c.index);
        state.SetController(country.GetCountryTag(), c.controller);
        const std::string written = WriteCountry(country);
        // The line breaks on both sides make sure that a whole line matches and not the end of a
        // longer key.
        EXPECT_EQ(written.find("\nhuman=yes\n") != std::string::npos, c.human) << c.index << " " << c.controller;
        ReadCountry(country, written);
        EXPECT_EQ(WriteCountry(country), written) << "reading human changes nothing";
    }
    // The game state is a single shared instance that now holds this test's countries, so it is
    // dropped rather than left for the next test.
    CCurrentGameState::DestroyInstance();
}

TEST_F(CountryTest, SliderLocksAreSavedOnlyForThePlayersCountry)
{
    AfterReading("slider_locks = { 1 0 1 }");
    CPlayerIdler england(England().GetCountryTag());
    Germany().SetIdler(&england);
    // The locks were read and are still held; they are only kept out of the text while the idler
    // plays another country. The second write, with Germany's own idler, brings the same 1 0 1
    // back.
    EXPECT_THAT(WriteCountry(Germany()), Not(HasSubstr("slider_locks")));
    CPlayerIdler germany(Germany().GetCountryTag());
    Germany().SetIdler(&germany);
    EXPECT_THAT(WriteCountry(Germany()), HasSubstr("slider_locks={\n1 0 1 }\n"));
    // Both idlers are locals of this test, so the country is detached from them before they go out
    // of scope.
    Germany().SetIdler(nullptr);
}

TEST_F(CountryTest, ABlockUnderATagFillsTheRelationRecordTowardsThatCountry)
{
    // ENG is a loaded country and gets a record, in which the missing threat is written as zero.
    // GERMANY is longer than a tag and XXX resolves to the null country, so those two give one
    // error each.
    AfterReading("ENG = { value = 50.000 } GERMANY = { } XXX = { }");
    // England owns no province: the record is kept for the day it has land.
    EXPECT_THAT(WriteCountry(Germany()), HasSubstr("ENG={\n    value=50.000\n    threat=0.000\n}\n"));
    EXPECT_EQ(Errors().size(), 2u) << "neither a longer name nor the null country is a relation";
}

TEST_F(CountryTest, UnknownKeysAreLoggedWithFileAndLineAndSkipped)
{
    // The unknown key has a block as its value. The reader must skip that block as a whole, or the
    // inner pair would be taken for a key of the country. The key stands on the third line, after
    // capital and a blank line, which is the number in the log.
    ReadCountryFile(Germany(), "capital = 5\n\nfavourite_colour = { a = b }\nneutrality = 12");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Unknown tag ==>'favourite_colour'<==  in country file "
                                                 "common/countries/Test.txt # 3\n"});
    const std::string written = WriteCountry(Germany());
    EXPECT_THAT(written, HasSubstr("capital=5\n"));
    EXPECT_THAT(written, HasSubstr("neutrality=12.000\n")) << "reading went on after the unknown key";
}

TEST_F(CountryTest, ValuesThatAreNoBlockDoNotEatTheEnclosingBlock)
{
    // Both technology and flags expect a block but get a plain value. If the reader went looking
    // for braces anyway, it would run over the capital that follows.
    AfterReading("technology = 5 flags = yes capital = 7");
    EXPECT_THAT(WriteCountry(Germany()), HasSubstr("capital=7\n"));
}

TEST_F(CountryTest, MinistersAreDefinedOnceAndThenListedByTheirIds)
{
    // In a country file the block defines ministers under their ids, and x is not a number. The
    // highest id is therefore 9, from the two valid entries.
    ReadCountryFile(Germany(), "ministers = { 7 = { name = \"A\" } 9 = { name = \"B\" } x = { } }");
    EXPECT_EQ(GetHighestMinisterId(), 9u);
    ASSERT_NE(FindMinister(7), nullptr);
    // In a save the same key is a plain list of ids. The order of the list is kept, 9 before 7,
    // and 12 is left out because no minister has it.
    EXPECT_THAT(AfterReading("ministers = { 9 7 12 }"), HasSubstr("ministers={9 7 }\n"));
}

TEST_F(CountryTest, TheMinisterListIsWrittenEvenWhenEmptyAndWithBlanksInBinary)
{
    CList<CMinister*> ministers;
    EXPECT_EQ(Written(false, [&](CTokenWriter& writer) { CCountry::WriteMinisterIds(writer, ministers); }),
              "ministers={}\n");
    CMinister first(4);
    CMinister second(5);
    ministers.AddTail(&first);
    ministers.AddTail(&second);
    EXPECT_EQ(Written(false, [&](CTokenWriter& writer) { CCountry::WriteMinisterIds(writer, ministers); }),
              "ministers={4 5 }\n");
    const std::string binary =
        Written(true, [&](CTokenWriter& writer) { CCountry::WriteMinisterIds(writer, ministers); });
    CBinaryLexer lexer(MakeBinarySource(binary));
    std::vector<int> types;
    while (lexer.NextToken())
        types.push_back(lexer.GetToken().type);
    // In the binary form the blank after an id is a token of its own, so two ids give number,
    // string, number, string. A reader of this list has to pass over those strings.
    EXPECT_EQ(types, (std::vector<int>{1026, kTokenEquals, kTokenOpenBrace, kTokenNumber, kTokenString,
                                       kTokenNumber, kTokenString, kTokenCloseBrace}));
}

// The fixture is a fuzz input: its first byte chose the binary form. The
// message ends inside a convoy record, which the country must free, not keep
// half-read or lose.
TEST_F(CountryTest, ARecordCutShortByTheEndOfABinaryMessageIsDropped)
{
    const std::string input = ReadFixture("convoy_cut_short.bin");
    CTokenReader reader(new CBinaryLexer(MakeBinarySource(input.substr(1))), "UNNAMED_SESSION");
    // The exception leaves the country partly read, and what it holds at that moment is what the
    // next check looks at.
    EXPECT_THROW(reader.ReadObject(&Germany()), CFileException);
    // The country's own records start their lines; strategic warfare indents its "convoy".
    EXPECT_THAT(WriteCountry(Germany()), Not(HasSubstr("\nconvoy={")));
    Germany().Reset();
}

// An id that no history's leader has is a leader that a command made: its
// block gives it whole. A block that gives no whole leader is reported.
TEST_F(CountryTest, ActiveLeadersAreResolvedByTheirIdsOrMadeFromTheirBlocks)
{
    CLeader leader;
    leader.SetID(CID{CLeader::kIdType, 5});
    const char* const made = "7={\n        rank=1\n        name=\"Mr Generic\"\n        type=\"sea\"\n        skill=1\n"
                             "        max_skill=5\n        loyalty=1.000\n    }\n";
    // Four outcomes in one list: 5 is known and takes the rank from its block, 6 is unknown and
    // has no name, 0 is refused in spite of its name, and 7 is unknown but complete, so it is
    // made. Only 5 and 7 come back in the save.
    const std::string written = AfterReading(std::string("active_leaders = { 5 = { rank = 2 } 6 = { rank = 1 }\n") +
                                             "0 = { rank = 1 name = \"Zero\" }\n" + made + "}");
    EXPECT_THAT(written, HasSubstr(std::string("active_leaders={\n    5={\n        rank=2\n        skill=0\n    }\n    ") +
                                   made + "}\n"));
    CLeader* seven = FindLeader(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->GetCountryTag(), Germany().GetCountryTag());
    EXPECT_TRUE(Germany().GetLeaders().Contains(seven));
    EXPECT_GT(GetNextLeaderId(), 7) << "numbering goes on after it";
    EXPECT_EQ(Errors().size(), 2u) << "a block without a name, and id 0";
    Germany().Reset();
    // Leaders can also be given as separate blocks with an id and a type. Leader 5 is found that
    // way too and is written in the list form.
    EXPECT_THAT(AfterReading("leader = { id = 5 type = 37 } leader = { id = 6 type = 37 }"),
                HasSubstr("active_leaders={\n    5={\n"));
    Germany().Reset();
}

TEST_F(CountryTest, AfterReadingWithoutACultureTheGenericOneIsTaken)
{
    GetGraphicalCultureTypes().Add("Generic");
    GetGraphicalCultureTypes().Add("CentralGfx");
    // The log may already hold errors, so only those added after this point are compared.
    // Germany's culture is known and adds none; England's is not and adds one.
    const size_t before = log.GetLines(LOG_ERROR).size();
    ReadCountryFile(Germany(), "graphical_culture = CentralGfx");
    ReadCountryFile(England(), "graphical_culture = Unknown");
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    EXPECT_EQ(std::vector<std::string>(errors.begin() + before, errors.end()),
              std::vector<std::string>{"No gfxculturetype set for ENG\n"});
    DestroyGraphicalCultureTypes();
}

TEST_F(CountryTest, UniqueIdsAreKeptOnceAndRemovedFirstFound)
{
    // The second 4 is ignored, which leaves 4, 9, 7. Removing 9 gives 4, 7, and removing 12, which
    // is not there, changes nothing.
    for (int id : {4, 9, 4, 7})
        Germany().AddUniqueId(id);
    Germany().RemoveId(9);
    Germany().RemoveId(12);
    std::vector<int> ids;
    for (const auto* node = Germany().GetUniqueIds().GetHead(); node; node = node->next)
        ids.push_back(node->value);
    EXPECT_EQ(ids, (std::vector<int>{4, 7}));
}

TEST_F(CountryTest, EveryBlockOfASaveReadsAndWritesAgainAlike)
{
    // A save names modifiers and missions that must already be defined when it is read. A name
    // without a definition is dropped, as forgotten_modifier shows, so the databases are filled
    // before the first read.
    WriteGameFile("common/event_modifiers.txt", "war_economy = { }\n");
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenDataFile("common/event_modifiers.txt"));
    WriteGameFile("missions/rhine.txt", "secure_the_rhine = { }\n");
    GetMissionDataBase().Load();
    const std::string first = AfterReading(ReadFixture("saved_country_input.txt"));
    EXPECT_THAT(first, Not(HasSubstr("forgotten_modifier"))) << "a modifier that no longer exists is dropped";
    // A block that was lost in the first read would be missing from both texts, and the comparison
    // below would still succeed. Checking the keys first rules that out.
    for (const char* key : {"technology={", "army={", "corps={", "navy={", "air={", "military_construction={",
                            "building_construction={", "convoy_construction={", "unit_deployment={",
                            "building_deployment={", "declarewar={", "trade_action={", "convoy={",
                            "active_mission={", "remove_fow={", "\"Panzer Division\"={", "modifier={"})
        EXPECT_THAT(first, HasSubstr(key));
    Germany().Reset();
    ReadCountry(Germany(), first);
    EXPECT_EQ(WriteCountry(Germany()), first);
    const std::string binary = WriteCountry(Germany(), true);
    Germany().Reset();
    // Germany's binary block is read into England, so nothing left over in Germany can help the
    // result. The two texts then differ only in the leading tag, whose three letters are replaced
    // before comparing.
    ReadCountry(England(), binary, true);
    std::string english = WriteCountry(England());
    english.replace(0, 3, "GER");
    EXPECT_EQ(english, first) << "the binary form keeps every block";
    // The countries are emptied while the modifiers and missions they were read with still exist,
    // and the databases are destroyed afterwards.
    Germany().Reset();
    England().Reset();
    DestroyStaticModifierDataBase();
    DestroyMissionDataBase();
}

} // namespace
