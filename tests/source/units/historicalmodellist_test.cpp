/*
 * Checks how a country's list of historical models for one brigade type is filled, searched and
 * named. The fixture builds on the shared subunit world: MakeCountries creates the countries, and
 * InfantryModels then returns Germany's list for the infantry brigade, which the tests extend
 * through AddModels. Searches compare a model's technology levels either with those of a subunit
 * or with the country's current technology status. An exact search may find nothing, while the
 * wing searches settle for the closest model.
 */
#include "source/units/historicalmodellist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/economy/technologystatus.h"
#include "source/units/historicalmodel.h"
#include "source/units/subunit.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/source/units/subunitworld.h"

namespace {

constexpr int kHistoricalModelMax = 1;

class HistoricalModelListTest : public CSubUnitWorldTest
{
protected:
    void TearDown() override
    {
        // The text database is global, so it is unset here; otherwise the texts of the naming test
        // would still be there for later tests.
        SetTextDatabase(nullptr);
        CSubUnitWorldTest::TearDown();
    }

    static CHistoricalModelList& InfantryModels()
    {
        return Germany().GetSubUnitModels(Type("infantry_brigade").GetIndex());
    }

    // Models of the given levels in the technologies' order.
    static void AddModels(CHistoricalModelList& models, const std::vector<std::vector<int>>& levels)
    {
        for (const std::vector<int>& modelLevels : levels) {
            CHistoricalModel* model = models.AddModel();
            // Levels are matched to technologies by position, so a model must not be given more
            // levels than the type has technologies, or node runs off the list. An empty row gives
            // a model without levels.
            const auto* node = models.GetType()->GetTechnologies().GetHead();
            for (int level : modelLevels) {
                model->AddLevel(node->value, level);
                node = node->next;
            }
        }
    }

    static std::vector<std::string> Levels(const CHistoricalModel& model)
    {
        std::vector<std::string> levels;
        for (auto* node = model.GetLevels().GetHead(); node; node = node->next)
            levels.push_back(node->value.technology->GetKey().GetString() + "=" + std::to_string(node->value.level));
        return levels;
    }
};

TEST_F(HistoricalModelListTest, DefaultListsRaiseEveryLevelButThoseOfConditionalSingleLevels)
{
    // The define has to be set before MakeCountries: 3000 yields a list of three models, while the
    // tests that leave it out start with empty lists.
    SetMilitaryDefines({{kHistoricalModelMax, 3000}});
    MakeCountries();
    const CHistoricalModelList& models = InfantryModels();
    ASSERT_EQ(models.GetCount(), 3);
    EXPECT_EQ(Levels(*models.GetByIndex(1)),
              (std::vector<std::string>{"rifles=1", "helmets=1", "boots=1", "radios=0"}));
    EXPECT_EQ(Levels(*models.GetByIndex(2))[0], "rifles=2");
    EXPECT_EQ(models.GetByIndex(-1), nullptr);
    EXPECT_EQ(models.GetByIndex(3), nullptr);
    models.Verify();
}

TEST_F(HistoricalModelListTest, ExactMatchesCountFixedTechnologiesAsMetAndClosestPrefersTheLower)
{
    MakeCountries();
    CHistoricalModelList& models = InfantryModels();
    // With no models in the list even the closest search returns null.
    EXPECT_EQ(models.FindClosestForWing(*Infantry({})), nullptr);
    AddModels(models, {{1, 1, 1, 0}, {2, 0, 2, 0}, {3, 0, 1, 0}, {1, 5, 3, 0}});
    // Helmets cannot change: their level never counts.
    const auto second = Infantry({2, 7, 2});
    EXPECT_EQ(models.FindForSubUnit(*second), models.GetByIndex(1));
    EXPECT_EQ(models.FindClosestForWing(*second), models.GetByIndex(1));
    // 2 from model 0, 2 from model 2, and 2 from model 3.
    const auto between = Infantry({2, 0, 0});
    // Models 0 and 2 are both one rifles level and one boots level away, so there is no exact
    // match and the tie goes to the lower index.
    EXPECT_EQ(models.FindForSubUnit(*between), nullptr);
    EXPECT_EQ(models.FindClosestForWing(*between), models.GetByIndex(0));

    Germany().GetTechnologyStatus().SetLevel(Technology("rifles"), 3);
    Germany().GetTechnologyStatus().SetLevel(Technology("boots"), 1);
    EXPECT_EQ(models.FindCurrentModel(), models.GetByIndex(2));
    // Rifles at 4 and boots at 1 match no model exactly, yet model 2 with 3 and 1 is only one
    // level off, so the wing search still returns it.
    Germany().GetTechnologyStatus().SetLevel(Technology("rifles"), 4);
    EXPECT_EQ(models.FindCurrentModel(), nullptr);
    EXPECT_EQ(models.FindCurrentWingModel(), models.GetByIndex(2));
}

TEST_F(HistoricalModelListTest, NamesFallBackFromTheCountrysToTheGenericToTheTypesOwn)
{
    CreateTextDatabase(MakeBuffer("GER_infantry_brigade_0;Kar98 Rifles;x\ninfantry_brigade_1;Rifle Brigade;x\n"
                                  "infantry_brigade;Infantry;x\n"),
                       1);
    MakeCountries();
    CHistoricalModelList& models = InfantryModels();
    // Names depend on the position in the list, not on levels, so empty models will do. Model 2
    // has neither a German nor a generic text and gets the type's name with its number counted
    // from one, hence III.
    AddModels(models, {{}, {}, {}});
    EXPECT_EQ(models.GetByIndex(0)->GetName(), "Kar98 Rifles");
    EXPECT_EQ(models.GetByIndex(1)->GetName(), "Rifle Brigade");
    EXPECT_EQ(models.GetByIndex(2)->GetName(), "Infantry (III)");
    EXPECT_EQ(LookupCountryTag("FRA").GetCountry()->GetSubUnitModels(Type("infantry_brigade").GetIndex()).GetCount(), 0);
}

} // namespace
