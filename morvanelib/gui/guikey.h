#pragma once

#include <variant>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"

// How a key's value is read into its field.
enum EGuiKeyForm : int
{
    kKeyPlain,
    // A text key, rendered in the GUI's language when read.
    kKeyLocalised,
    // left, right or centre as 0, 1 and 2.
    kKeyAlignment,
    // left, right or centre as 2, 1 and 0.
    kKeyMirroredAlignment,
    // An orientation word, kept as its number.
    kKeyOrientationNumber,
};

// One key of a type block of class T and the field it sets. Two keys may set
// one field; the last read wins.
template <class T>
struct CGuiKey
{
    using CMember = std::variant<CString T::*, int T::*, short T::*, float T::*, bool T::*,
                                 CPoint<int> T::*, float (T::*)[3]>;

    int keyword;
    const char* name;
    CMember member;
    EGuiKeyForm form = kKeyPlain;
};
