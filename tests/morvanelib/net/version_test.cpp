#include "morvanelib/net/version.h"

#include <gtest/gtest.h>

namespace {

CVersion Make(const char* name, int executable, int data)
{
    CVersion version(name);
    version.SetExecutableChecksum(executable);
    version.SetDataChecksum(data);
    return version;
}

TEST(Version, SameMeansEqualChecksumsAndExactlyEqualName)
{
    const CVersion version = Make("Brel v1.1b", 10, 20);
    CVersion withMinimum = version;
    CFixedPoint minimum;
    minimum.SetRaw(1010);
    withMinimum.SetMinimumValue(minimum);
    EXPECT_TRUE(version.IsSame(withMinimum));
    EXPECT_FALSE(version.IsSame(Make("brel v1.1b", 10, 20)));
    EXPECT_FALSE(version.IsSame(Make("Brel v1.1b", 11, 20)));
    EXPECT_FALSE(version.IsSame(Make("Brel v1.1b", 10, 21)));
}

TEST(Version, CheckLettersComeFromTheSumOfTheChecksums)
{
    struct Case
    {
        int executable;
        int data;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "v (AAAA)"},
        {20, 7, "v (BBAA)"},
        {-1, 0, "v (BBBB)"},
        {0x7FFFFFFF, 1, "v (YIUY)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make("v", c.executable, c.data).ToString(), CString(c.text)) << c.text;
}

} // namespace
