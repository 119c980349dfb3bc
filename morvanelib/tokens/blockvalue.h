#pragma once

#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"

// A value that is no block is recorded as "Malformed" and read as nothing:
// reading pairs on would take those of the enclosing block.
inline bool IsBlockValue(CTokenReader& reader)
{
    if (reader.GetValue().type == kTokenOpenBrace)
        return true;
    reader.SetMalformed();
    return false;
}

inline bool ReadBlockInto(CTokenReader& reader, CPersistent& object)
{
    if (!IsBlockValue(reader))
        return false;
    reader.ReadObject(&object);
    return true;
}
