#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

class CTokenReader;

// The block of a variable condition or effect: "which" names the variable,
// "value" gives the number; any other key is dropped. A key given twice
// keeps the last value.
struct CVariableKeys
{
    void HandleToken(CTokenReader& reader, int key);

    CString name;
    CFixedPoint value;
};
