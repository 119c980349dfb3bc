#pragma once

#include "source/modifiers/modifier.h"

// How an occupier treats the provinces it holds: a modifier added to each of
// them. So far without data of its own.
class COccupationPolicy : public CModifier
{
};
