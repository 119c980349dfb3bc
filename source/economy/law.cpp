#include "source/economy/law.h"

#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/common/localisedtext.h"

namespace {

CProcessHolder<CNullLawGroup> g_nullGroup;

} // namespace

CLawGroup::CLawGroup(CString key) : CLawGroup(std::move(key), true)
{
}

CLawGroup::CLawGroup(CString key, bool rendered) : m_key(std::move(key)), m_keywordId(GetOrAddKeywordId(m_key))
{
    if (rendered)
        m_name = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key);
}

CNullLawGroup::CNullLawGroup() : CLawGroup("noLawgroup", false)
{
}

CNullLawGroup* GetNullLawGroup()
{
    return &g_nullGroup.Get();
}

void DestroyNullLawGroup()
{
    g_nullGroup.Release();
}

bool CLaw::IsReal() const
{
    return this != GetNullLaw();
}

CLaw* GetNullLaw()
{
    static CLaw nullLaw{CString()};
    return &nullLaw;
}

const CLawGroup* CLawDataBase::GetLawGroupAt(int) const
{
    return nullptr;
}

int CLawDataBase::FindLawGroup(const CString&) const
{
    return -1;
}

CLaw* CLawDataBase::GetLawAt(int, const CString&) const
{
    return nullptr;
}

CLawDataBase& GetLawDataBase()
{
    static CLawDataBase database;
    return database;
}
