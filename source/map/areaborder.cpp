/*
 * Writes border chains as saved fields, reads them back, and tests whether a province adjoins a
 * chain. WriteFields and ReadField use the same four keywords, so a field added to one needs its
 * case in the other. The facing area is not written, so a new chain filled from a save has none.
 */
#include "source/map/areaborder.h"

#include "morvanelib/core/array.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/map/neighbours.h"

CProvince* ReadSavedProvince(const CTokenReader& reader, int id)
{
    CProvince* province = id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
    if (!province)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << reader.GetFileName() << " line " << reader.GetLineNumber()
                                                  << ": province " << id << ", which the map does not have\n";
    return province;
}

bool CAreaBorder::Touches(const CProvince& province) const
{
    bool touches = false;
    // The visit has no early end, so the flag carries a hit past the neighbours that follow.
    ForEachNeighbour(province, true, [&](CProvince& neighbour) { touches = touches || Contains(&neighbour); });
    return touches;
}

void CAreaBorder::WriteFields(CTokenWriter& writer)
{
    if (!IsEmpty()) {
        CList<int> ids;
        for (const auto* node = GetHead(); node; node = node->next)
            ids.AddTail(node->value->GetId());
        writer.WriteIntList(kKeywordProvinces, ids);
    }
    if (!localEnemy.IsNull())
        writer.WriteString(kKeywordLocalEnemy, localEnemy.GetLetters());
    writer.WriteBool(kKeywordFront, isFront);
    writer.WriteBool(kKeywordSea, isSea);
}

void CAreaBorder::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordProvinces: {
        CArray<int> ids;
        reader.ReadIntVectorAppend(ids);
        for (int id : ids) {
            // Provinces go behind those already in the chain, in saved order, so reading into a
            // chain that is not empty extends it.
            if (CProvince* province = ReadSavedProvince(reader, id))
                AddTail(province);
        }
        break;
    }
    case kKeywordLocalEnemy:
        localEnemy = ReadCountryTag(reader);
        break;
    case kKeywordFront:
        reader.ReadBool(isFront);
        break;
    case kKeywordSea:
        reader.ReadBool(isSea);
        break;
    default:
        // The value of an unknown key must be consumed, or the next read would start inside it.
        reader.SkipValue();
        break;
    }
}
