/*
 * Writes small rebel type texts to a temporary file, loads them into the global type database and
 * compares the parsed fields and the evaluated spawn chances with literals. The tests share that
 * database and the global defines: SetUp fills the country defines before a test loads its types,
 * and TearDown destroys the database and then the defines, so nothing carries over to the next
 * test. References and pointers to types hold until the next load or TearDown.
 */
#include "source/map/rebeltype.h"

#include <gtest/gtest.h>

#include "morvanelib/core/fixedpoint.h"
#include "source/config/defines.h"
#include "source/economy/ideology.h"
#include "source/script/eventscope.h"
#include "source/units/subunitdefinition.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"

namespace {

class RebelTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReadFromText(*GetDefines(), DefinesGroupText("country", CDefines::kCountryCount, {{3, "2.9"}}));
    }

    void TearDown() override
    {
        DestroyRebelTypeDataBase();
        DestroyDefines();
    }

    static CRebelTypeDataBase& Load(const std::string& text)
    {
        // The temporary directory lives only as long as this call, so the database has to take all
        // it needs from the file before the function returns. The returned reference is to the
        // global database, not to anything local.
        CTempDirectory directory;
        WriteFileBytes(directory / "rebel_types.txt", text);
        GetRebelTypeDataBase().Load(OpenDataFile((directory / "rebel_types.txt").c_str()));
        return GetRebelTypeDataBase();
    }
};

TEST_F(RebelTypeTest, DefaultsAndWordsOfTheFile)
{
    // The three blocks cover the defaults, the binding words and the loosening words. The words
    // map to numbers: area nation is 0 and all is 1, defection none is 0 and yes is 1,
    // independence none is 0 and free is 1.
    const CRebelTypeDataBase& types = Load("plain = { }\n"
                                           "bound = { area = nation defection = none independence = none"
                                           " auto_convert = true smart = no }\n"
                                           "loose = { area = all defection = yes independence = free"
                                           " auto_convert = yes smart = yes resilient = yes defect_delay = 7"
                                           " unit = no_such_unit ideology = no_such_ideology }\n");
    ASSERT_EQ(types.GetCount(), 3);
    const CRebelType& plain = *types.GetAt(0);
    EXPECT_EQ(plain.GetDefectDelay(), 24);
    EXPECT_EQ(plain.GetArea(), 1);
    EXPECT_EQ(plain.GetDefection(), 0);
    EXPECT_FALSE(plain.IsAutoConvert());
    EXPECT_EQ(plain.GetUnit(), GetNullSubUnitDefinition());
    EXPECT_EQ(plain.GetIdeology(), GetNullIdeology());
    EXPECT_EQ(plain.GetNameKey(), "plain_name");
    EXPECT_EQ(plain.GetArmyKey(), "plain_army");

    const CRebelType& bound = *types.Find("bound");
    EXPECT_EQ(bound.GetArea(), 0);
    EXPECT_EQ(bound.GetDefection(), 0);
    EXPECT_EQ(bound.GetIndependence(), 0);
    // The word true does not set a flag; the flags that come out set here were written as yes.
    EXPECT_FALSE(bound.IsAutoConvert());
    EXPECT_FALSE(bound.IsSmart());

    const CRebelType& loose = *types.Find("loose");
    EXPECT_EQ(loose.GetArea(), 1);
    EXPECT_EQ(loose.GetDefection(), 1);
    EXPECT_EQ(loose.GetIndependence(), 1);
    EXPECT_TRUE(loose.IsAutoConvert());
    EXPECT_TRUE(loose.IsSmart());
    EXPECT_TRUE(loose.IsResilient());
    EXPECT_EQ(loose.GetDefectDelay(), 7);
    // A name that cannot be resolved gives the null object, just as a left-out key does, so
    // callers compare with that object and not with nullptr.
    EXPECT_EQ(loose.GetUnit(), GetNullSubUnitDefinition());
    EXPECT_EQ(loose.GetIdeology(), GetNullIdeology());

    // The lookup is case sensitive, and a miss gives nullptr.
    EXPECT_EQ(types.Find("Plain"), nullptr);
}

TEST_F(RebelTypeTest, AnUnknownKeySkipsItsWholeBlock)
{
    // The skipped block holds keys that are valid one level up. Were they read, area would become
    // 0 and smart true. The resilient key behind the block shows that reading goes on after its
    // closing brace.
    const CRebelTypeDataBase& types = Load("odd = {\n"
                                           "  demands_accepted_effect = { area = nation smart = yes }\n"
                                           "  resilient = yes\n"
                                           "}\n");
    const CRebelType& odd = *types.Find("odd");
    EXPECT_EQ(odd.GetArea(), 1);
    EXPECT_FALSE(odd.IsSmart());
    EXPECT_TRUE(odd.IsResilient());
}

TEST_F(RebelTypeTest, SpawnChanceIsTheBaseTimesHoldingFactors)
{
    // Raw values count thousandths: 3 days give 3000, and 2 months of 30 days give 60000. A base
    // factor of 0.5 comes out as 0, while a modifier keeps its fraction, so 4 * 0.5 gives 2000.
    // With always = no the modifier does not hold and 4000 remains.
    const struct {
        const char* block;
        int raw;
    } cases[] = {
        {"", 1000},
        {"spawn_chance = { factor = 0.5 }", 0},
        {"spawn_chance = { days = 3 }", 3000},
        {"spawn_chance = { months = 2 }", 60000},
        {"spawn_chance = { factor = 4 modifier = { factor = 0.5 } }", 2000},
        {"spawn_chance = { factor = 4 modifier = { factor = 0.5 always = no } }", 4000},
    };
    for (const auto& c : cases) {
        // Each round loads the same key again, so the lookup below relies on a load replacing the
        // types of the one before.
        CRebelTypeDataBase& types = Load(std::string("kind = { ") + c.block + " }\n");
        CEventScope scope(0);
        EXPECT_EQ(types.Find("kind")->EvaluateSpawnChance(scope).GetRaw(), c.raw) << c.block;
    }
}

} // namespace
