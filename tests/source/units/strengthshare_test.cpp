#include <gtest/gtest.h>

#include <vector>

#include "source/units/strengthshare.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace {

// Three sub-units of full strength 3 at the given strengths; an empty army
// has no full strength at all.
TEST(StrengthShareTest, StrengthOverFullStrengthAndBelowZeroWithoutAny)
{
    const struct {
        std::vector<float> strengths;
        int raw;
    } cases[] = {{{3, 3, 3}, 1000}, {{1.5f, 3, 0}, 500}, {{1, 0, 0}, 111}, {{}, -1}};
    const CSubUnitDefinition type = MakeSubUnitType({});
    for (const auto& c : cases) {
        CArmy army;
        for (float strength : c.strengths)
            AddSubUnitOf(army, type).SetStrength(CFixedPoint(strength));
        EXPECT_EQ(GetStrengthShare(army).GetRaw(), c.raw) << c.strengths.size();
    }
}

} // namespace
