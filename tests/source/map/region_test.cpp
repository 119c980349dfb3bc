/*
 * Checks where a region's name comes from: the translation of its key, else "Land of" and its
 * first province, else the bare key when it has no provinces.
 */
#include "source/map/region.h"

#include <gtest/gtest.h>

#include "source/map/map.h"
#include "tests/source/map/mapfixture.h"

namespace {

class RegionTest : public CMapTest
{
};

TEST_F(RegionTest, NamesComeFromTheTranslationOrTheFirstProvince)
{
    // The file must be extended before CreateMap reads it.
    WriteGameFile("map/region.txt", ReadGameFile("map/region.txt") + "untranslated = { 9 8 }\nnowhere = { }\n");
    const CMap& map = *CreateMap(nullptr);
    EXPECT_EQ(map.GetRegionByName("southland")->GetName(), "Southland");
    EXPECT_EQ(map.GetRegionByName("untranslated")->GetName(), "Land of Midfield");
    EXPECT_EQ(map.GetRegionByName("nowhere")->GetName(), "nowhere");
}

}  // namespace
