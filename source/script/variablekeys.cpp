/*
 * Fills a variable's name and number as the reader hands over each key; the opening brace is
 * tested first, so it never becomes either.
 */
#include "source/script/variablekeys.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/script/effect.h"

void CVariableKeys::HandleToken(CTokenReader& reader, int key)
{
    const CToken& token = reader.GetValue();
    if (token.IsType(kTokenOpenBrace))
        reader.SkipValue();
    else if (key == kKeywordWhich)
        name = token.text;
    else if (key == kKeywordValue)
        value = ReadClampedFixedPoint(token);
}
