/*
 * Checks how two influence descriptions fill in their period from the defines: one replaces a
 * negative number with the unlimited text, the other prints its number.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/diplomacy/influenceallianceleader.h"
#include "source/diplomacy/influencenation.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

using InfluenceNationTest = CDiplomacyWorldTest;

// A negative period never ends; an alignment always shows its days.
TEST_F(InfluenceNationTest, ANegativePeriodReadsUnlimited)
{
    CreateTextDatabase(MakeBuffer("INFLNEWDESC;for $TIME$;x\nALIGNNEWDESC;for $TIME$;x\nUNLIMITED;ever;x\n"), 1);
    // Entry 29 feeds the nation's text and entry 30 the alliance leader's, so -1 becomes "ever"
    // while 45 is printed.
    SetDefines({{29, "-1"}, {30, "45"}});
    EXPECT_EQ(std::string(CInfluenceNation(Tag(kGer), Tag(kCze)).GetDescription().GetString()), "for ever");
    EXPECT_EQ(std::string(CInfluenceAllianceLeader(Tag(kCze), Tag(kGer)).GetDescription().GetString()), "for 45");
    SetDefines({{29, "30"}});
    EXPECT_EQ(std::string(CInfluenceNation(Tag(kGer), Tag(kCze)).GetDescription().GetString()), "for 30");
}

} // namespace
