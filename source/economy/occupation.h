#pragma once

#include "morvanelib/core/string.h"
#include "source/modifiers/modifier.h"

// How an occupier treats the provinces it holds: a modifier added to each of
// them. So far without data of its own.
class COccupationPolicy : public CModifier
{
public:
    // False for the null policy.
    virtual bool IsValid() const { return true; }
};

// The policy of the name; null until the occupation policies are read.
inline COccupationPolicy* FindOccupationPolicy(const CString&)
{
    return nullptr;
}
