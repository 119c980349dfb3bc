#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"

class CByteBuffer;
class CTokenReader;

// Bounds on what a lobby message from another machine may hold. A value
// outside them is recorded as "Malformed", so that the whole message is
// dropped where it is read. Texts need no check of their own: no token
// holds more than this.
constexpr int kLobbyMaxListEntries = 4096;
constexpr int kLobbyMaxStringLength = 1024;
static_assert(CToken::kMaxTextLength <= kLobbyMaxStringLength);
constexpr int kLobbyMaxBlobBytes = 50000000;
constexpr int kLobbyMaxPort = 65535;

// True when the current value opens a block; otherwise records "Malformed",
// so that a list or record key with a plain value reads nothing after it.
bool IsLobbyBlock(CTokenReader& reader);
void ReadLobbyStringList(CTokenReader& reader, CArray<CString>& values);
void ReadLobbyBlob(CTokenReader& reader, CByteBuffer& blob);
void ReadLobbyPort(CTokenReader& reader, unsigned short& port);

// Makes the records of a list block through another factory and refuses
// the entries beyond the list bound.
class CBoundedListFactory : public CFactory
{
public:
    explicit CBoundedListFactory(CFactory& items) : m_items(items) {}

    CPersistent* Create(CTokenReader& reader, int key) override;

private:
    CFactory& m_items;
    int m_count = 0;
};

// Reads a list block of records that the factory makes, within the list
// bound, and hands each to store; a reading broken off by an exception
// frees what it had read.
template <class TRecord, class TStore>
void ReadLobbyRecords(CTokenReader& reader, CFactory& items, TStore store)
{
    if (!IsLobbyBlock(reader))
        return;
    CBoundedListFactory bounded(items);
    CArray<TRecord*> read;
    try {
        reader.ReadNewObjectVector(read, bounded);
    } catch (...) {
        for (TRecord* record : read)
            delete record;
        throw;
    }
    for (TRecord* record : read)
        store(std::unique_ptr<TRecord>(record));
}
