#pragma once

#include "morvanelib/core/string.h"

// Texts name things that may be missing (a lost capital, a cleared target):
// a missing one reads as an empty name.
template <class T>
CString NameOrEmpty(const T* named)
{
    return named ? named->GetName() : CString();
}
