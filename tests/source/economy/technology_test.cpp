#include "source/economy/technology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"

namespace {

class TechnologyTopObjects : public testing::Test
{
protected:
    ~TechnologyTopObjects() override { DestroyTechnologyDataBase(); }

    static CTechnologyDataBase& Read(const std::string& text)
    {
        CTempDirectory directory;
        WriteFileBytes(directory / "technology.txt", text);
        ReadTechnologyTopObjects(OpenDataFile((directory / "technology.txt").c_str()));
        return GetTechnologyDataBase();
    }
};

TEST_F(TechnologyTopObjects, CategoriesAndFoldersTakeIndexesInFileOrderAfterTheNullObject)
{
    const CTechnologyDataBase& dataBase =
        Read("categories = { infantry_practical armour_practical }\nfolders = { infantry_folder }\n");
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 3);
    ASSERT_EQ(dataBase.GetNumberOfFolders(), 2);
    EXPECT_EQ(dataBase.GetCategory(0), GetNullTechnologyCategory());
    EXPECT_FALSE(dataBase.GetCategory(0)->IsValid());
    EXPECT_EQ(dataBase.GetCategory(0)->GetKey(), CString("nocategory"));
    EXPECT_EQ(dataBase.GetFolder(0), GetNullTechnologyFolder());
    EXPECT_FALSE(dataBase.GetFolder(0)->IsValid());
    EXPECT_EQ(dataBase.GetFolder(0)->GetKey(), CString("noFolder"));

    const CTechnologyCategory* armour = dataBase.GetCategoryByName("armour_practical");
    ASSERT_NE(armour, nullptr);
    EXPECT_TRUE(armour->IsValid());
    EXPECT_EQ(armour->GetIndex(), 2);
    EXPECT_EQ(dataBase.GetCategory(2), armour);
    EXPECT_EQ(armour->GetKeywordId(), GetOrAddKeywordId("armour_practical"));
    EXPECT_GT(armour->GetKeywordId(), kKeywordCategories);
    EXPECT_EQ(dataBase.GetFolderByName("infantry_folder")->GetIndex(), 1);
    EXPECT_EQ(CTechnologyDataBase::GetCategories().GetSize(), 3);
}

TEST_F(TechnologyTopObjects, LookupsAreExactAndFindTheLaterOfTwoEqualKeys)
{
    const CTechnologyDataBase& dataBase = Read("categories = { a b a }\n");
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 4);
    EXPECT_EQ(dataBase.GetCategoryByName("a")->GetIndex(), 3);
    EXPECT_EQ(dataBase.GetCategory(1)->GetKey(), CString("a"));
    EXPECT_EQ(dataBase.GetCategoryByName("A"), nullptr);
    EXPECT_EQ(dataBase.GetCategoryByName("c"), nullptr);
    EXPECT_EQ(dataBase.GetFolderByName("a"), nullptr);
}

TEST_F(TechnologyTopObjects, AnEmptyListLeavesTheNullCategoryAlone)
{
    EXPECT_EQ(Read("categories = { }\n").GetNumberOfCategories(), 1);
}

TEST_F(TechnologyTopObjects, UnknownTopKeysAreReportedAndPassedOver)
{
    CLogRecorder log;
    const CTechnologyDataBase& dataBase = Read("colours = { red green }\ncategories = { land }\n");
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{"Unknown top object <colours> in technology database.\n"});
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 2);
    EXPECT_EQ(dataBase.GetCategory(1)->GetKey(), CString("land"));
}

TEST_F(TechnologyTopObjects, ASecondReadingReplacesTheFirstButKeepsTheNullObjects)
{
    Read("categories = { a b }\nfolders = { f }\n");
    const CTechnologyDataBase& dataBase = Read("categories = { c }\nfolders = { g }\n");
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 2);
    EXPECT_EQ(dataBase.GetCategoryByName("a"), nullptr);
    EXPECT_EQ(dataBase.GetCategoryByName("c")->GetIndex(), 1);
    EXPECT_EQ(dataBase.GetFolderByName("f"), nullptr);
    EXPECT_EQ(dataBase.GetCategory(0), GetNullTechnologyCategory());
    EXPECT_EQ(GetNullTechnologyCategory()->GetKey(), CString("nocategory"));
    EXPECT_EQ(GetNullTechnologyFolder()->GetKey(), CString("noFolder"));
}

} // namespace
