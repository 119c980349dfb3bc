/*
 * Checks the model name shown for a regiment, which comes from the model list of its builder and
 * from the text database. The fixture supplies texts for two French models, and the tests vary the
 * regiment's rifle level, owner and builder.
 */
#include "source/units/subunitmodelname.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/source/units/subunitworld.h"

namespace
{

class SubUnitModelNameTest : public CSubUnitWorldTest
{
protected:
    void SetUp() override
    {
        CSubUnitWorldTest::SetUp();
        // A key joins country tag, type key and the model's index in the list, so Lebel belongs to
        // the first model added.
        CreateTextDatabase(MakeBuffer("FRA_infantry_brigade_0;Lebel;x\nFRA_infantry_brigade_1;Berthier;x\n"), 1);
        MakeCountries();
    }
    void TearDown() override
    {
        SetTextDatabase(nullptr);
        CSubUnitWorldTest::TearDown();
    }

    // France's infantry models at rifles 1 and 3, the other levels 0.
    static void AddFrenchModels()
    {
        CHistoricalModelList& models =
            LookupCountryTag("FRA").GetCountry()->GetSubUnitModels(Type("infantry_brigade").GetIndex());
        for (int rifles : {1, 3}) {
            CHistoricalModel* model = models.AddModel();
            // Levels are paired with the type's technologies in list order, rifles first; the type
            // needs at least four of them, or node runs out.
            const auto* node = models.GetType()->GetTechnologies().GetHead();
            for (int level : {rifles, 0, 0, 0}) {
                model->AddLevel(node->value, level);
                node = node->next;
            }
        }
    }
};

TEST_F(SubUnitModelNameTest, TheBuildersNearestModelIsMarkedUnlessExact)
{
    AddFrenchModels();
    struct Case
    {
        int rifles;
        const char* name;
    };
    // Level 2 is one away from both models and takes the earlier, while 9 takes the model at 3.
    // Germany owns the regiment, yet the French names apply.
    for (const Case& c : {Case{1, "Lebel"}, Case{2, "Lebel+*"}, Case{3, "Berthier"}, Case{9, "Berthier+*"}}) {
        const auto regiment = Infantry({c.rifles});
        regiment->SetOwnerTag(LookupCountryTag("GER"));
        regiment->SetBuilderTag(LookupCountryTag("FRA"));
        EXPECT_EQ(GetSubUnitModelName(*regiment), CString(c.name)) << c.rifles;
    }
}

TEST_F(SubUnitModelNameTest, AnEmptyListOrNoBuilderGivesNoName)
{
    AddFrenchModels();
    const auto regiment = Infantry({1});
    EXPECT_TRUE(GetSubUnitModelName(*regiment).IsEmpty());
    regiment->SetOwnerTag(LookupCountryTag("GER"));
    EXPECT_TRUE(GetSubUnitModelName(*regiment).IsEmpty()) << "Germany's list is empty";
}

} // namespace
