#include <iostream>

#include "source/programobjects.h"

int main()
{
    const CProgramObjects programObjects;
    std::cout << "morvane: the engine core is being built; the program does not yet start a game.\n";
    return 0;
}
