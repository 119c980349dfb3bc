#pragma once

#include <filesystem>
#include <functional>
#include <vector>

class CScreenDriver;

// One case of the suite: its name (also the name of its references
// "<name>.txt" and "<name>.png" in tests/fixtures/screens), the country
// played, the save it starts from (null: a new game), what it changes in
// the copied game folder first, the window types dumped, what it plays
// before the references are taken, and what it checks after them.
struct CScreenCase
{
    const char* name;
    const char* country;
    const char* save;
    std::function<void(const std::filesystem::path&)> prepare;
    std::vector<const char*> dumpedWindows;
    std::function<void(CScreenDriver&)> play;
    std::function<void(CScreenDriver&)> afterwards;
};

// The rows of the suite (tests/screens/screencases.cpp).
std::vector<CScreenCase> GetScreenCases();
