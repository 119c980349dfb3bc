/*
 * Passes over every field of a block, keeping none of the values.
 */
#include "source/standinblock.h"

#include "morvanelib/tokenreader.h"

void CStandInBlock::ReadField(CTokenReader& reader, int)
{
    reader.SkipValue();
}
