#pragma once

#include <string>

// Where the tests' data lives. Only fixturepath.cpp is compiled with the
// checkout's absolute paths, so every other test object is the same in every
// checkout and comes from the compiler cache.
const char* FixturesDir();
std::string FixturePath(const std::string& relative);
// The sample game folder beside the fixtures.
const char* SampleGameDir();
