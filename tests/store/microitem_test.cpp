/*
 * Pins how a version text becomes an integer of thousandths, where "1.01" gives 1010 and "1.1" the
 * larger 1100.
 */
#include <gtest/gtest.h>

#include "source/store/microitem.h"

TEST(MicroItemTest, AVersionTextIsWholeThousandths)
{
    const struct
    {
        const char* text;
        int version;
    } cases[] = {{"1.01", 1010}, {"1.011", 1011}, {"1.1", 1100}, {"1.0", 1000}, {"", 0}, {"2", 2000}};
    for (const auto& entry : cases)
        EXPECT_EQ(GetContentVersion(entry.text), entry.version) << entry.text;
    EXPECT_LE(GetContentVersion("1.01"), kProgramContentVersion);
    // A number far beyond the range of int must still compare as too new.
    EXPECT_GT(GetContentVersion("1e30"), kProgramContentVersion);
}
