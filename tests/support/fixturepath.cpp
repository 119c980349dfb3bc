/*
 * Hands the tests their data folders from macros set at compile time.
 */
#include "tests/support/fixturepath.h"

const char* FixturesDir()
{
    return MORVANE_FIXTURES_DIR;
}

std::string FixturePath(const std::string& relative)
{
    // No separator is added between the two parts.
    return FixturesDir() + relative;
}

const char* SampleGameDir()
{
    return MORVANE_GAME_DIR;
}
