/*
 * Checks the two rules for names that are to stay below a folder: one for a single name, one for a
 * relative path. Both treat slash and backslash as separators.
 */
#include "morvanelib/io/safepath.h"

#include <gtest/gtest.h>

#include "morvanelib/core/string.h"

namespace {

TEST(SafePathTest, PlainNamesHaveNoSeparatorAndDoNotClimb)
{
    struct Case
    {
        const char* name;
        bool plain;
    };
    // Only the whole names "." and ".." are refused, so "..mod" passes. One separator anywhere,
    // even at the end, is enough to refuse a name.
    const Case cases[] = {
        {"ww1", true},    {"my mod", true},  {"..mod", true},    {"", false},
        {".", false},     {"..", false},     {"a/b", false},     {"a\\b", false},
        {"/etc", false},  {"\\x", false},    {"../x", false},    {"x/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
}

TEST(SafePathTest, PathsInsideAFolderMayHaveFoldersButNeverClimbOrStartAtTheRoot)
{
    struct Case
    {
        const char* path;
        bool inside;
    };
    // A ".." component is refused wherever it stands, while "." and the dots inside "a..b" are
    // allowed.
    const Case cases[] = {
        {"countries.txt", true},      {"cache/map.bin", true},   {"music\\a.txt", true},
        {"./a.txt", true},            {"a..b/c", true},          {"", false},
        {"/etc/passwd", false},       {"\\etc\\passwd", false},  {"../settings.txt", false},
        {"a/../../b", false},         {"a\\..\\b", false},       {"..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPathInsideFolder(c.path), c.inside) << c.path;
}

} // namespace
