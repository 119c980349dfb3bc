/*
 * Runs every test while the program's start-up objects are alive.
 */
#include <gtest/gtest.h>

#include "source/app/programobjects.h"

int main(int argc, char** argv)
{
    const CProgramObjects programObjects;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
