/*
 * Checks a table that keeps one fixed-point value per ideology, plus the change booked to each
 * cause. The three loaded ideologies take indexes 1 to 3 behind an entry at index 0, so a table
 * has four values. Table fills one through SetValue, and Raws flattens it to thousandths for
 * comparison. The tables are addressed by ideologies from the global database, which has to stay
 * loaded while they are in use.
 */
#include "source/economy/ideologydata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/economy/ideology.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/common/tokentext.h"

namespace {

// Tables over the three ideologies a1, a2 and b1.
class IdeologyDataTest : public testing::Test
{
protected:
    IdeologyDataTest()
    {
        RegisterModifierTypes();
        CreateEnglishTexts("POL_EVENTS;Events ;x\nPOL_SPIES;Spies ;x\n");
        CTempDirectory directory;
        WriteFileBytes(directory / "ideologies.txt", "A = { a1 = { } a2 = { } }\nB = { b1 = { } }\n");
        // The directory is local to this constructor, so the file has to be read to its end here.
        LoadIdeologies(OpenDataFile((directory / "ideologies.txt").c_str()));
    }
    ~IdeologyDataTest() override
    {
        // Releases in the reverse order of the constructor: ideologies, texts, modifier types.
        DestroyIdeologyDataBase();
        SetTextDatabase(nullptr);
        DestroyModifierTypes();
    }

    static const CIdeology& At(int index) { return *GetIdeologyDataBase().GetByIndex(index); }

    // Values of a1, a2 and b1 in thousandths.
    static CIdeologyData Table(int a1, int a2, int b1)
    {
        CIdeologyData data;
        const int raws[] = {a1, a2, b1};
        // Index 0 is left alone, so raws[0] goes to index 1.
        for (int index = 1; index <= 3; ++index) {
            CFixedPoint value;
            value.SetRaw(raws[index - 1]);
            data.SetValue(At(index), value, kCauseElection);
        }
        return data;
    }

    static std::vector<int> Raws(const CIdeologyData& data)
    {
        std::vector<int> raws;
        for (int index = 0; index < data.GetCount(); ++index)
            raws.push_back(data.GetValue(At(index)).GetRaw());
        return raws;
    }
};

TEST_F(IdeologyDataTest, ANewTableHoldsAZeroPerIdeologyAndCause)
{
    const CIdeologyData data;
    EXPECT_EQ(Raws(data), (std::vector<int>{0, 0, 0, 0}));
    for (int index = 0; index < 4; ++index) {
        for (int cause = 0; cause < kIdeologyCauseCount; ++cause)
            EXPECT_EQ(data.GetCause(At(index), cause), CFixedPoint());
    }
    // With every value at 0 the answer is index 1 and not index 0.
    EXPECT_EQ(data.GetMostPopular(), &At(1));
}

TEST_F(IdeologyDataTest, NormaliseCutsTheShareToThreeDecimalsBeforeThePercentage)
{
    struct Case
    {
        int values[3];
        std::vector<int> normalised;
    };
    // 1000 of 3000 is cut to 0.333 and gives 33.3; with 66.6 the row adds up to 99.9, not 100. A
    // sum of 0 leaves zeros.
    const Case cases[] = {
        {{1000, 2000, 0}, {0, 33300, 66600, 0}},
        {{0, 2000, 6000}, {0, 0, 25000, 75000}},
        {{0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CIdeologyData data = Table(c.values[0], c.values[1], c.values[2]);
        data.Normalise();
        EXPECT_EQ(Raws(data), c.normalised) << c.values[0] << " " << c.values[1] << " " << c.values[2];
    }
}

TEST_F(IdeologyDataTest, TheMostPopularIsTheFirstOfTheGreatest)
{
    EXPECT_EQ(Table(5000, 5000, 0).GetMostPopular(), &At(1));
    EXPECT_EQ(Table(0, 5000, 5001).GetMostPopular(), &At(3));
    EXPECT_EQ(Table(0, 5000, 5000).CalculateTotalSum(), CFixedPoint(10));
}

TEST_F(IdeologyDataTest, ChangesAreBookedToTheirCauseUntilTheMonthEnds)
{
    CIdeologyData data = Table(20000, 0, 0);
    // A negative value is refused: the 20 stays and no line appears for the event.
    data.SetValue(At(1), CFixedPoint(-1), kCauseEvent);
    EXPECT_EQ(data.GetValue(At(1)), CFixedPoint(20));
    EXPECT_EQ(data.GetPoliticsTooltip(At(1)), "");

    data.SetValue(At(1), CFixedPoint(25), kCauseEvent);
    EXPECT_EQ(data.GetCause(At(1), kCauseEvent), CFixedPoint(5));
    EXPECT_EQ(data.GetPoliticsTooltip(At(1)), "Events \xA7G" "5+\n");

    // 17 is 8 below 25, so the event's +5 becomes -3; the step to 18 books +1 to the spies alone.
    data.SetValue(At(1), CFixedPoint(17), kCauseEvent);
    data.SetValue(At(1), CFixedPoint(18), kCauseSpies);
    EXPECT_EQ(data.GetCause(At(1), kCauseEvent), CFixedPoint(-3));
    EXPECT_EQ(data.GetPoliticsTooltip(At(1)), "Events \xA7R-3+\nSpies \xA7G" "1+\n");

    data.ClearCauses();
    EXPECT_EQ(data.GetPoliticsTooltip(At(1)), "");
    EXPECT_EQ(data.GetValue(At(1)), CFixedPoint(18));
}

TEST_F(IdeologyDataTest, TheSavedListNeverChangesTheLength)
{
    CIdeologyData data = Table(1000, 2000, 3000);
    EXPECT_EQ(WriteToText(data), "data={\n0.000 1.000 2.000 3.000 }\n");

    // A short list overwrites only the leading entries, so 2 and 3 stay; from the long one below,
    // the 5 and 6 are dropped.
    ReadFromText(data, "data = { 0 4.5 }\nother = 3\n");
    EXPECT_EQ(Raws(data), (std::vector<int>{0, 4500, 2000, 3000}));
    ReadFromText(data, "data = { 1 2 3 4 5 6 }\n");
    EXPECT_EQ(Raws(data), (std::vector<int>{1000, 2000, 3000, 4000}));
}

} // namespace
