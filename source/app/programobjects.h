#pragma once

// Makes every start-up object of the program, the engine's first, in one
// fixed order when constructed, and releases them in the reverse order when
// destroyed. The program entry makes one as its very first step, so that
// nothing depends on the order in which C++ initialises globals.
class CProgramObjects
{
public:
    CProgramObjects();
    ~CProgramObjects();
    CProgramObjects(const CProgramObjects&) = delete;
    CProgramObjects& operator=(const CProgramObjects&) = delete;
};
