#pragma once

#include <cstdint>
#include <string>

// The core profile has no alpha test, so every fragment shader gets it: the
// shader's own main runs under another name and the colour it wrote is then
// compared as the device's states say. A cut pixel is discarded and so
// writes no depth either.
std::string AddAlphaTest(const std::string& fragmentSource);

// The uniforms the added test reads; -1 where the program has none.
struct CAlphaTestLocations
{
    int function = -1;
    int reference = -1;
};

// Sets them for the program in use from the device's render states.
void ApplyAlphaTest(const CAlphaTestLocations& locations, const std::uint32_t* renderStates);
