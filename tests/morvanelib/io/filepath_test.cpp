/*
 * Checks the two steps that turn a name from the game data into a path on disc: backslashes become
 * slashes, and each component is matched to an existing entry whatever its letter case.
 */
#include "morvanelib/io/filepath.h"

#include <gtest/gtest.h>

#include "tests/morvanelib/io/tempdirectory.h"

namespace {

TEST(FilePathTest, BackslashesBecomeSlashes)
{
    EXPECT_EQ(ToSystemPath("map\\cache\\a.bin"), "map/cache/a.bin");
    EXPECT_EQ(ToSystemPath("plain"), "plain");
}

TEST(FilePathTest, ComponentsAreMatchedWithoutRegardToCase)
{
    CTempDirectory directory;
    WriteFileBytes(directory / "Common/Countries/FRA.txt", "");
    // These two names are separate files only on a file system that tells letter case apart.
    WriteFileBytes(directory / "Common/b.txt", "");
    WriteFileBytes(directory / "Common/B.txt", "");
    const CString root = (directory / "").c_str();
    struct Case
    {
        const char* asked;
        const char* found;
    };
    // An exact match wins, so "b.txt" is found beside "B.txt". From the first missing component
    // on, the name stays as asked.
    const Case cases[] = {
        {"Common/Countries/FRA.txt", "Common/Countries/FRA.txt"},
        {"common\\countries\\fra.TXT", "Common/Countries/FRA.txt"},
        {"COMMON/b.txt", "Common/b.txt"},
        {"common/b.TXT", "Common/B.txt"},
        {"common/new/Name.txt", "Common/new/Name.txt"},
        {"missing/Common", "missing/Common"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPathIgnoringCase(root + c.asked), root + c.found) << c.asked;
}

} // namespace
