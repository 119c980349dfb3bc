/*
 * Splits a draw count into two 32-bit parts and carries the upper one through saves and commands.
 */
#include "source/game/drawcount.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CDrawCount CDrawCount::Of(int64_t count)
{
    if (count < 0)
        return {-1, 0};
    // For example, 2^31 + 5 gives low 5 and high 1.
    return {static_cast<int>(count % kUnit), static_cast<unsigned int>(count / kUnit)};
}

void CDrawCount::WriteHigh(CTokenWriter& writer) const
{
    if (high != 0)
        writer.WriteUnsigned(kKeywordCountHigh, high);
}

void CDrawCount::ReadHigh(CTokenReader& reader)
{
    reader.ReadUnsigned(high);
}
