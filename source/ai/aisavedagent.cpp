/*
 * Writes and reads one agent's record as keyed fields. The identities and the scalars have a key
 * each, while each of the three groups of lists repeats one key per list, so only the order of
 * writing tells the lists of a group apart. Reading appends them in the order met and clears
 * nothing first, so a record has to be read into a fresh object.
 */
#include "source/ai/aisavedagent.h"

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace
{

// An empty list is written too: the lists are read back by their place.
void WriteInts(CTokenWriter& writer, int key, const std::vector<int>& values)
{
    if (values.empty()) {
        writer.WriteKey(key);
        writer.BeginBlock();
        writer.EndBlock();
        writer.WriteTokenId(kTokenLineBreak);
        return;
    }
    CArray<int> array;
    for (int value : values)
        array.Add(value);
    writer.WriteIntVector(key, array);
}

std::vector<int> ReadInts(CTokenReader& reader)
{
    std::vector<int> values;
    reader.ReadEachInt([&](int value) { values.push_back(value); });
    return values;
}

void WriteId(CTokenWriter& writer, int key, const CID& id)
{
    // A null identity is left out. On reading, the field of a fresh record then keeps its default
    // CID, the same value that was skipped here.
    if (!(id == CID()))
        writer.WriteKeyID(key, id);
}

} // namespace

void CSavedAgent::WriteFields(CTokenWriter& writer)
{
    WriteId(writer, kKeywordId, id);
    WriteId(writer, kKeywordParent, parent);
    WriteId(writer, kKeywordTheatre, theatre);
    WriteId(writer, kKeywordUnit, unit);
    WriteInts(writer, kKeywordFlags, scalars);
    for (const std::vector<int>& list : provinceLists)
        WriteInts(writer, kKeywordProvinces, list);
    for (const std::vector<int>& list : idLists)
        WriteInts(writer, kKeywordData, list);
    for (const std::vector<int>& list : pairLists)
        WriteInts(writer, kKeywordValue, list);
}

void CSavedAgent::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordId:
        id = reader.ReadID();
        break;
    case kKeywordParent:
        parent = reader.ReadID();
        break;
    case kKeywordTheatre:
        theatre = reader.ReadID();
        break;
    case kKeywordUnit:
        unit = reader.ReadID();
        break;
    case kKeywordFlags:
        // Assigned, not appended: the scalars are a single list, and a repeated key would replace
        // the earlier values.
        scalars = ReadInts(reader);
        break;
    case kKeywordProvinces:
        // The third block with this key becomes provinceLists[2]; the identity and pair lists find
        // their places in the same way.
        provinceLists.push_back(ReadInts(reader));
        break;
    case kKeywordData:
        idLists.push_back(ReadInts(reader));
        break;
    case kKeywordValue:
        pairLists.push_back(ReadInts(reader));
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}
