/*
 * Reads the cabinet posts and holds them in one database that is made on the first request.
 * LoadGovernmentPositions gives the database a function that creates posts, and a post reads its
 * own changeable flag and leaves other keys to CPoliticalItem. The null post is kept apart in a
 * holder with its own release function.
 */
#include "source/economy/governmentposition.h"

#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace {

CProcessHolder<CNullGovernmentPosition> g_nullPosition;
std::unique_ptr<CGovernmentPositionDataBase> g_positions;

} // namespace

void CGovernmentPosition::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordChangeable)
        reader.ReadBool(m_changeable);
    else
        CPoliticalItem::ReadField(reader, key);
}

CGovernmentPosition* GetNullGovernmentPosition()
{
    return &g_nullPosition.Get();
}

void DestroyNullGovernmentPosition()
{
    g_nullPosition.Release();
}

CGovernmentPositionDataBase& GetGovernmentPositionDataBase()
{
    if (!g_positions)
        g_positions = std::make_unique<CGovernmentPositionDataBase>();
    return *g_positions;
}

void DestroyGovernmentPositionDataBase()
{
    // A later GetGovernmentPositionDataBase call makes a new, empty database.
    g_positions.reset();
}

void LoadGovernmentPositions(std::unique_ptr<CTokenReader> reader)
{
    CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    positions.LoadEntries(*reader, GetNullGovernmentPosition(),
                          [](const CString& key, int index) { return new CGovernmentPosition(key, index); });
    positions.LogItems("GovernmentPosition");
}
