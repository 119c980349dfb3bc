/*
 * Drops each field's value, whatever its key, and keeps nothing.
 */
#include "source/common/standinblock.h"

#include "morvanelib/tokens/tokenreader.h"

void CStandInBlock::ReadField(CTokenReader& reader, int)
{
    reader.SkipValue();
}
