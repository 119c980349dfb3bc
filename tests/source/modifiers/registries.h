#pragma once

#include <gtest/gtest.h>

#include "source/config/rule.h"
#include "source/modifiers/modifiertype.h"

// A test with the modifier types and the rules registered, as the game has
// them once its databases load; both registries are emptied after it.
class CRegistriesTest : public testing::Test
{
protected:
    CRegistriesTest()
    {
        RegisterModifierTypes();
        RegisterRules();
    }
    ~CRegistriesTest() override
    {
        DestroyRules();
        DestroyModifierTypes();
    }
};
