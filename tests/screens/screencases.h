#pragma once

#include <vector>

#include "tests/screens/screendriver.h"

// The rows of the suite, one per screen (tests/screens/screencases.cpp).
std::vector<CScreenCase> GetScreenCases();
