/*
 * Checks the measures of a candidate province against a front: its mean distance to the front,
 * whether it borders the front and whether it stands on it. One object serves all the cases in
 * turn, so a result left over from the previous front would show up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/map/frontmeasures.h"
#include "source/map/provincetemplate.h"
#include "tests/source/map/provinceworld.h"

namespace {

class FrontMeasuresTest : public CProvinceWorldTest
{
protected:
    std::vector<CProvince*> Front(const std::vector<int>& ids)
    {
        std::vector<CProvince*> front;
        for (int id : ids)
            front.push_back(&Province(id));
        return front;
    }

    // Raw distances are in thousandths; the division drops the fraction of each one before the
    // mean is taken.
    int Whole(int from, int to) { return Province(from).GetDistanceTo(Province(to)).GetRaw() / 1000; }
};

// A measure kept from an earlier front would put the headquarters where
// that front no longer is.
TEST_F(FrontMeasuresTest, AChangedFrontIsMeasuredAnewAndAnUnchangedOneKeepsItsMeasures)
{
    CFrontMeasures measures;
    const CProvince& candidate = Province(kWestmark);
    struct CCase
    {
        std::vector<int> front;
        bool onFront;
    };
    // The second and third fronts hold the same provinces in another order. The empty front must
    // give a mean of 0 and no division by zero.
    const CCase cases[] = {
        {{kEastmark}, false},
        {{kNorthcape, kEastmark}, false},
        {{kEastmark, kNorthcape}, false},
        {{kWestmark, kLakeland}, true},
        {{}, false},
    };
    for (const CCase& each : cases) {
        measures.UseFront(Front(each.front));
        long long sum = 0;
        bool borders = false;
        for (int id : each.front) {
            sum += Whole(kWestmark, id);
            borders = borders || candidate.GetTemplate()->IsAdjacentTo(id);
        }
        const int mean = each.front.empty() ? 0 : static_cast<int>(sum / static_cast<long long>(each.front.size()));
        // The second pass measures after the same front has been handed over again, and the values
        // must not change.
        for (int pass = 0; pass < 2; ++pass) {
            const CFrontMeasure& measure = measures.Measure(candidate);
            EXPECT_EQ(measure.meanDistance, mean) << each.front.size() << " front provinces";
            EXPECT_EQ(measure.bordersFront, borders);
            EXPECT_EQ(measure.onFront, each.onFront);
            measures.UseFront(Front(each.front));
        }
    }
}

} // namespace
