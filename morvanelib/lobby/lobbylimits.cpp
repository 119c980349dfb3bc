/*
 * Reads lists, blobs and ports of lobby messages within fixed bounds. A refusal is left as the
 * malformed mark on the reader, not returned, so callers must look there.
 */
#include "morvanelib/lobby/lobbylimits.h"

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/tokens/tokenreader.h"

bool IsLobbyBlock(CTokenReader& reader)
{
    if (reader.GetValue().type == kTokenOpenBrace)
        return true;
    reader.SetMalformed();
    return false;
}

void ReadLobbyStringList(CTokenReader& reader, CArray<CString>& values)
{
    if (!IsLobbyBlock(reader))
        return;
    CArray<CString> read;
    reader.ReadStringList(read);
    // Entries already in values count too, so repeating a key cannot pass the bound: 4000 held and
    // 97 read make 4097, and values stays unchanged.
    if (values.GetSize() + read.GetSize() > kLobbyMaxListEntries) {
        reader.SetMalformed();
        return;
    }
    for (const CString& value : read)
        values.Add(value);
}

void ReadLobbyBlob(CTokenReader& reader, CByteBuffer& blob)
{
    if (!IsLobbyBlock(reader))
        return;
    reader.ReadByteBuffer(blob);
    if (blob.GetSize() > kLobbyMaxBlobBytes) {
        reader.SetMalformed();
        blob.Resize(0);
    }
}

void ReadLobbyPort(CTokenReader& reader, unsigned short& port)
{
    int value = port;
    reader.ReadInt(value);
    // Checked as an int before the cast, since 65536 would otherwise wrap to port 0.
    if (value < 0 || value > kLobbyMaxPort) {
        reader.SetMalformed();
        return;
    }
    port = static_cast<unsigned short>(value);
}

CPersistent* CBoundedListFactory::Create(CTokenReader& reader, int key)
{
    if (m_count >= kLobbyMaxListEntries) {
        reader.SetMalformed();
        reader.SkipValue();
        return nullptr;
    }
    ++m_count;
    return m_items.Create(reader, key);
}
