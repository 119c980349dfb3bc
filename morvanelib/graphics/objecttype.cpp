#include "morvanelib/graphics/objecttype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

bool CObjectType::Load(CGraphics& graphics, int group)
{
    if (m_loaded || (m_loadGroup != kLoadGroupAlways && m_loadGroup != group))
        return false;
    m_loaded = true;
    LoadResources(graphics);
    return true;
}

bool CObjectType::Unload(CGraphics& graphics, int group)
{
    if (!m_loaded || (m_loadGroup != kLoadGroupAlways && m_loadGroup != group))
        return false;
    m_loaded = false;
    UnloadResources(graphics);
    return true;
}

void CObjectType::RemoveShownInstance()
{
    if (m_shownCount > 0)
        --m_shownCount;
}

void CObjectType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordName:
        reader.ReadString(m_name);
        return;
    case kKeywordLoadType: {
        CString group;
        reader.ReadString(group);
        m_loadGroup = group == "FRONTEND" ? kLoadGroupFrontEnd : group == "INGAME" ? kLoadGroupInGame : kLoadGroupAlways;
        return;
    }
    case kKeywordNorefcount:
        reader.ReadBool(m_noRefCount);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CObjectType::ReadCommonField(CTokenReader& reader, int key)
{
    if (key == kKeywordName || key == kKeywordLoadType || key == kKeywordNorefcount)
        CObjectType::ReadField(reader, key);
    else
        reader.SkipValue();
}

void CNamedObjectType::ReadField(CTokenReader& reader, int key)
{
    ReadCommonField(reader, key);
}
