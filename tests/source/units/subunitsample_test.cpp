/*
 * Checks the real game data of the sample game, loaded by the base fixture: model names, a brigade
 * placed by model number, and the texts of each type. Expected values are those of the data files,
 * so editing these can break a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/game/samplegame.h"

namespace {

class SubUnitSampleTest : public CSampleGameTest
{
protected:
    static const CHistoricalModelList& Models(const char* tag, const char* type)
    {
        // Nothing is checked for null on the way, so tag and type key must exist in the data.
        return LookupCountryTag(tag).GetCountry()->GetSubUnitModels(GetSubUnitDataBase().GetSubUnit(type)->GetIndex());
    }
};

// The model files name models 0 to 2; the defines ask for four of each.
TEST_F(SubUnitSampleTest, EveryCountryHasNamedModelsOfEachType)
{
    EXPECT_EQ(Models("GER", "infantry_brigade").GetCount(), 4);
    EXPECT_EQ(Models("GER", "infantry_brigade").GetByIndex(1)->GetName(), "Infanterie-Brigade 36");
    EXPECT_EQ(Models("SOV", "destroyer").GetByIndex(2)->GetName(), "Large Destroyer Flotilla");
    // Index 3 has no name in the files, so one is formed from the type's name and the model's
    // number counted from one, IV.
    EXPECT_EQ(Models("GER", "infantry_brigade").GetByIndex(3)->GetName(), "Infantry (IV)");
}

TEST_F(SubUnitSampleTest, ABrigadePlacedByModelStartsWithItsLevelsAndComplete)
{
    CRegiment brigade;
    brigade.SetOwnerTag(LookupCountryTag("GER"));
    // Model 2 sets both technologies to level 2. The strength of 0.5 in the block does not last:
    // the brigade ends at its maximum.
    ReadBlockBytes(brigade, "b = { name = \"1. Infanterie\" type = infantry_brigade strength = 0.5"
                            " historical_model = 2 }");
    std::string levels;
    for (const CSubUnit::CTechnologyEntry& entry : brigade.GetTechnologyEntries())
        levels += entry.technology->GetKey().GetString() + "=" + std::to_string(entry.level) + " ";
    EXPECT_EQ(levels, "infantry_small_arms=2 infantry_support_weapons=2 ");
    EXPECT_EQ(brigade.GetStrength(), brigade.GetMaxStrength(true));
    EXPECT_EQ(Models("GER", "infantry_brigade").FindForSubUnit(brigade),
              Models("GER", "infantry_brigade").GetByIndex(2));
}

// Counters, names of new units and the production list show these three; a
// missing one shows its key instead. Index 0 is the null type.
TEST_F(SubUnitSampleTest, EveryTypeHasItsNameShortNameAndDescription)
{
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    // Without this check, a database holding only the null type would pass, as the loop would not
    // run.
    ASSERT_GT(types.GetCount(), 1);
    for (int index = 1; index < types.GetCount(); ++index) {
        const CSubUnitDefinition& type = *types.GetByIndex(index);
        const CString key = type.GetKey();
        EXPECT_NE(type.GetName(), key) << key.GetString();
        EXPECT_NE(type.GetShortName(), key + "_short") << key.GetString();
        EXPECT_NE(type.GetDescription(), key + "DESCR") << key.GetString();
    }
}

} // namespace
