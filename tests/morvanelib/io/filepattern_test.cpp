/*
 * Checks the matching of file names against patterns with stars and question marks.
 */
#include "morvanelib/io/filepattern.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePattern, StarsQuestionMarksAndLetterCase)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A star may stand for nothing, a question mark needs exactly one character. A final ".*" also
    // accepts a name without a dot, as "model" shows. For "abcabd" the first "ab" leads nowhere,
    // so the star has to take in more.
    const Case cases[] = {
        {"france.txt", "*.txt", true},
        {"FRANCE.TXT", "*.txt", true},
        {"france.txt.bak", "*.txt", false},
        {"france.lua", "*.txt", false},
        {"france", "*.*", true},
        {".svn", "*.*", true},
        {"a.b.c", "*.*", true},
        {"1.txt", "?.txt", true},
        {"12.txt", "?.txt", false},
        {"default.map", "default.map", true},
        {"default.mapx", "default.map", false},
        {"aXbXc", "a*b*c", true},
        {"abcabd", "*abd", true},
        {"", "*", true},
        {"", "?", false},
        {"model", "model.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

} // namespace
