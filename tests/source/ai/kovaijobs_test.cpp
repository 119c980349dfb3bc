/*
 * Checks which headquarters or army the AI's deployment ratings accept for a finished unit. Each
 * rating takes a candidate and the unit, and returns the candidate if it suits or nullptr if not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/ai/aideploymentrating.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

class KovAIJobsTest : public CAIUnitWorldTest
{
protected:
    CUnit& Headquarters(int level, int province = kWestmark) { return Make(kGer, province, {}, level); }

    CUnit& Under(CUnit& parent, const std::vector<const char*>& types)
    {
        CUnit& unit = Make(kGer, kWestmark, types);
        unit.AttachChild(parent);
        return unit;
    }
};

// A headquarters has three command slots, less its children of the
// deployed unit's level; a lone brigade wants an army with room for it.
TEST_F(KovAIJobsTest, TheDeploymentRatingsPickAHeadquartersWithRoom)
{
    // Level numbers fall as rank rises, so one below the division's level can command divisions.
    CUnit& corps = Headquarters(kDivisionLevel - 1);
    Under(corps, {"infantry_brigade"});
    Under(corps, {"infantry_brigade"});
    CUnit& division = Make(kGer, kWestmark, {"infantry_brigade", "infantry_brigade"});
    // Three slots less two children leave one; the third child below brings it to none.
    EXPECT_EQ(RateHeadquartersForDeployment(corps, division), &corps) << "one slot left";
    Under(corps, {"infantry_brigade"});
    EXPECT_EQ(RateHeadquartersForDeployment(corps, division), nullptr) << "every slot taken";

    CUnit& brigade = Make(kGer, kWestmark, {"infantry_brigade"});
    // Command slots do not matter to a lone brigade: the corps is still accepted with all three
    // taken.
    EXPECT_EQ(RateUnitForSingleSubUnit(corps, brigade), &corps);
    CUnit& fleet = Make<CNavy>(kGer, kOpenSea, {"destroyer"}, kDivisionLevel + 1);
    CUnit& ship = Make<CNavy>(kGer, kOpenSea, {"destroyer"}, kDivisionLevel + 1);
    EXPECT_EQ(RateUnitForSingleSubUnit(fleet, ship), nullptr) << "no fleet ranks above a fleet";
}

} // namespace
