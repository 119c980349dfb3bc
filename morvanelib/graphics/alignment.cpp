/*
 * Maps one token's keyword to an alignment number, writing only on a match, so the caller's
 * earlier value serves as the default.
 */
#include "morvanelib/graphics/alignment.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void ReadAlignment(CTokenReader& reader, int& alignment)
{
    const CToken& value = reader.GetValue();
    if (value.IsType(kKeywordLeft))
        alignment = kAlignLeft;
    else if (value.IsType(kKeywordRight))
        alignment = kAlignRight;
    else if (value.IsType(kKeywordCentre))
        alignment = kAlignCentre;
}
