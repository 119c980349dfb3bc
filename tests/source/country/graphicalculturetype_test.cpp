/*
 * Checks the registry of graphical cultures by writing a short word list to a file, having it
 * read, and looking the cultures up by name and by number. The null culture takes number 0 and the
 * words of the file follow from 1. The registry is shared by the whole process, so the fixture
 * destroys it after each test, and a test sees only what it read itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/country/graphicalculturetype.h"
#include "tests/source/common/tokentext.h"

namespace
{

class GraphicalCultureTypeTest : public ::testing::Test
{
protected:
    void TearDown() override { DestroyGraphicalCultureTypes(); }

    static void ReadCultures(const std::string& text)
    {
        CTempDirectory directory;
        WriteFileBytes(directory / "graphicalculturetype.txt", text);
        ReadGraphicalCultureTypes(OpenDataFile((directory / "graphicalculturetype.txt").c_str()));
    }
};

TEST_F(GraphicalCultureTypeTest, EveryWordOfTheFileIsOneCultureNumberedInOrder)
{
    // The comment line and the quotes do not count and line breaks separate like spaces, which
    // leaves three words; with the null culture that makes four entries.
    ReadCultures("# cultures\na\n  \"b\" c\n");
    const std::vector<std::string> names = {"noCultureType", "a", "b", "c"};
    ASSERT_EQ(GetGraphicalCultureTypes().GetSize(), 4);
    for (int number = 0; number < 4; ++number) {
        const CGraphicalCultureType* culture = FindGraphicalCultureType(names[number].c_str());
        ASSERT_NE(culture, nullptr) << names[number];
        EXPECT_EQ(culture->GetNumber(), number);
        EXPECT_EQ(GetGraphicalCultureTypes().GetByNumber(number), culture);
    }
    // The numbers run from 0 to 3, so 4 is the first one past the end and gives null.
    EXPECT_EQ(GetGraphicalCultureTypes().GetByNumber(4), nullptr);
    EXPECT_EQ(FindGraphicalCultureType("cultures"), nullptr);
}

TEST_F(GraphicalCultureTypeTest, TheNullCultureIsFoundByItsNameButAnUnknownNameFindsNothing)
{
    ReadCultures("");
    EXPECT_EQ(GetGraphicalCultureTypes().GetSize(), 1);
    CGraphicalCultureType* none = FindGraphicalCultureType("noCultureType");
    EXPECT_EQ(none, GetNullGraphicalCultureType());
    EXPECT_FALSE(GetNullGraphicalCultureType()->IsValid());
    EXPECT_EQ(none->GetNumber(), 0);
    EXPECT_EQ(FindGraphicalCultureType("Generic"), nullptr);
    // One letter differs in case from the null culture's name, so the lookup is case-sensitive.
    EXPECT_EQ(FindGraphicalCultureType("nocultureType"), nullptr);
}

TEST_F(GraphicalCultureTypeTest, ANameWrittenTwiceGetsTwoNumbersAndIsFoundAsTheSecond)
{
    ReadCultures("Generic WesternGfx Generic");
    const CGraphicalCultureType* found = FindGraphicalCultureType("Generic");
    ASSERT_NE(found, nullptr);
    // The numbers are Generic 1, WesternGfx 2, Generic 3. The later entry wins by name; the
    // earlier one can still be reached by its number.
    EXPECT_EQ(found->GetNumber(), 3);
    EXPECT_EQ(GetGraphicalCultureTypes().GetByNumber(1)->GetName(), CString("Generic"));
}

TEST_F(GraphicalCultureTypeTest, ReadingAgainStartsAfreshAndDestroyingEmptiesTheRegistry)
{
    ReadCultures("a b");
    ReadCultures("c");
    EXPECT_EQ(FindGraphicalCultureType("a"), nullptr);
    // The number is 1 and not 3, as the second reading dropped a and b.
    EXPECT_EQ(FindGraphicalCultureType("c")->GetNumber(), 1);
    DestroyGraphicalCultureTypes();
    // Destroying removes the null culture too, while reading an empty file leaves a size of 1.
    // TearDown destroys once more after this, so doing it twice has to work.
    EXPECT_EQ(GetGraphicalCultureTypes().GetSize(), 0);
    EXPECT_EQ(FindGraphicalCultureType("noCultureType"), nullptr);
}

TEST_F(GraphicalCultureTypeTest, AFixedKeywordKeepsItsIdAndAnUnknownNameGetsARunTimeOne)
{
    ReadCultures("graphical_culture CentralGfxOfTheTest");
    EXPECT_EQ(FindGraphicalCultureType("graphical_culture")->GetKeywordId(), kKeywordGraphicalCulture);
    EXPECT_GE(FindGraphicalCultureType("CentralGfxOfTheTest")->GetKeywordId(), kFirstRunTimeKeywordId);
}

} // namespace
