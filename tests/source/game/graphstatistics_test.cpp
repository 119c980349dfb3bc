/*
 * Checks the yearly series of country sizes in three settings: sampled directly, written out and
 * read back as text and binary, and filled by a running game at the turn of a year. Describe turns
 * the statistics into short strings, so one comparison covers the order, names and points of the
 * series. Write and Read pass the object through the token writer and reader, which need the
 * keyword tree that the fixture sets up first. The last test drives the game's hourly tick instead
 * of sampling by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/game/gamestate.h"
#include "source/game/graphstatistics.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"
#include "tests/source/game/testworld.h"

namespace
{

// Each series as "name: x,y x,y".
std::vector<std::string> Describe(const CGraphStatistics& statistics)
{
    std::vector<std::string> lines;
    for (const auto* node = statistics.GetItems().GetHead(); node; node = node->next) {
        const SGraphStatisticsItem& item = node->value;
        std::string line = std::string(item.name.GetCharPtr()) + ":";
        // The years and values are two separate lists, so the loop stops at the shorter one and a
        // difference in length is marked as uneven instead of being read past the end.
        for (int point = 0; point < item.x.GetSize() && point < item.y.GetSize(); ++point)
            line += " " + std::to_string(item.x.GetAt(point)) + "," + std::to_string(item.y.GetAt(point));
        if (item.x.GetSize() != item.y.GetSize())
            line += " (uneven)";
        lines.push_back(line);
    }
    return lines;
}

// Writes the series as one object under its keyword, so the result starts with a key that Read has
// to step over.
std::string Write(CGraphStatistics& statistics, bool binary)
{
    return Written(binary, [&](CTokenWriter& writer) { writer.WriteObject(kKeywordNationSizeStatistics, statistics); });
}

void Read(CGraphStatistics& statistics, const std::string& bytes, bool binary)
{
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(MakeBinarySource(bytes)))
                           : new CTextLexer(MakeTextSource(bytes));
    CTokenReader reader(lexer, "UNNAMED_SESSION");
    // Moves onto the top key, so that ReadObject starts at its block. The key's name is not
    // compared with anything here: one test below reads a block called s.
    reader.NextKey();
    reader.ReadObject(&statistics);
    EXPECT_TRUE(reader.IsOk()) << reader.GetErrorText().GetCharPtr();
}

class GraphStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override { InitKeywordTree(); }
};

TEST_F(GraphStatisticsTest, SamplesGoToTheFirstSeriesOfExactlyTheirName)
{
    CGraphStatistics statistics;
    statistics.TakeYearlySample("GER", 40, 1936);
    statistics.TakeYearlySample("FRA", 35, 1936);
    statistics.TakeYearlySample("GER", 42, 1937);
    statistics.TakeYearlySample("GE", 1, 1937);
    statistics.TakeYearlySample("ger", 2, 1937);
    // GE is a prefix of GER and ger differs only in case, yet both open series of their own. The
    // second GER sample joins the first series although FRA was added in between, and the series
    // stay in the order of their first samples.
    EXPECT_EQ(Describe(statistics),
              (std::vector<std::string>{"GER: 1936,40 1937,42", "FRA: 1936,35", "GE: 1937,1", "ger: 1937,2"}));
    statistics.Clear();
    EXPECT_TRUE(statistics.GetItems().IsEmpty());
}

TEST_F(GraphStatisticsTest, SeriesReadBackAsTheyWereWritten)
{
    // The exact layout the writer produces: values before years, the name last, and no list at all
    // for a series without points. The text is compared character for character below, so spaces
    // and line breaks count.
    const std::string text = "nation_size_statistics={\n"
                             "ledger_data={\n    ledger_data_y={\n40 42     }\n    ledger_data_x={\n1936 1937     }\n"
                             "    name=\"GER\"\n}\n"
                             "ledger_data={\n    name=\"ITA\"\n}\n"
                             "ledger_data={\n    ledger_data_y={\n7     }\n    ledger_data_x={\n1936     }\n"
                             "    name=\"GER\"\n}\n"
                             "}\n";
    CGraphStatistics statistics;
    Read(statistics, text, false);
    EXPECT_EQ(Describe(statistics), (std::vector<std::string>{"GER: 1936,40 1937,42", "ITA:", "GER: 1936,7"}))
        << "two series of one name are both kept; one without points has empty lists";
    EXPECT_EQ(Write(statistics, false), text);
    for (bool binary : {false, true}) {
        CGraphStatistics again;
        Read(again, Write(statistics, binary), binary);
        EXPECT_EQ(Write(again, binary), Write(statistics, binary)) << binary;
    }

    // With two series called GER, the new sample must land in the first and leave the second at
    // its single point.
    statistics.TakeYearlySample("GER", 44, 1938);
    EXPECT_EQ(Describe(statistics),
              (std::vector<std::string>{"GER: 1936,40 1937,42 1938,44", "ITA:", "GER: 1936,7"}));
}

TEST_F(GraphStatisticsTest, UnknownKeysAreSkippedWithTheirBlocks)
{
    CGraphStatistics statistics;
    // Unknown keys stand at both levels, with and without a block. The years also come before the
    // values here, so reading must not depend on the written order.
    Read(statistics,
         "s={ legend={ a=1 } ledger_data={ colour={ 1 2 } ledger_data_x={ 1936 } ledger_data_y={ 3 } name=\"POL\" } "
         "total=4 }",
         false);
    EXPECT_EQ(Describe(statistics), (std::vector<std::string>{"POL: 1936,3"}));
}

// The new year's update samples every country's provinces, the null country
// included, with the year of the new date.
TEST_F(GraphStatisticsTest, TheNewYearSamplesEveryCountrysProvinces)
{
    CTestWorld world{4, {"GER", "FRA"}};
    CCurrentGameState state;
    world.Install(state);
    world.GetCountry(1).AddOwnedProvince(1);
    world.GetCountry(1).AddOwnedProvince(2);
    world.GetCountry(2).AddOwnedProvince(3);
    const auto tick = [&state] { state.HourlyTick(state.GetClock().GetSyncSeed(), state.GetClock().GetSyncCount()); };

    // The first tick leads to 23:00 on 31 December, the second to 0:00 on 1 January 1937, which is
    // when the samples are due.
    state.SetDate(CKovDate(1936, 12, 31, 22));
    state.RecordSyncWords();
    tick();
    EXPECT_TRUE(state.GetNationSizeStatistics().GetItems().IsEmpty()) << "23:00 is still the old year";
    tick();
    EXPECT_EQ(Describe(state.GetNationSizeStatistics()),
              (std::vector<std::string>{"---: 1937,0", "GER: 1937,2", "FRA: 1937,1"}));

    world.GetCountry(2).AddOwnedProvince(4);
    // Jumping to the last hour of the year makes one tick enough. FRA now owns provinces 3 and 4,
    // so its new point is 2 while its 1937 point stays 1.
    state.SetDate(CKovDate(1937, 12, 31, 23));
    tick();
    EXPECT_EQ(Describe(state.GetNationSizeStatistics()),
              (std::vector<std::string>{"---: 1937,0 1938,0", "GER: 1937,2 1938,2", "FRA: 1937,1 1938,2"}));
}

} // namespace
