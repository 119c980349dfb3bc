#include "source/economy/ideology.h"

#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/text/textdatabase.h"
#include "source/config/settings.h"

namespace {

CProcessHolder<CNullIdeologyGroup> g_nullGroup;

} // namespace

CIdeologyGroup::CIdeologyGroup(CString key)
    : m_key(std::move(key)),
      m_name(GetText(CSourceLocation(__FILE__, __LINE__), m_key).GetString(GetSettings()->GetGuiBlock()))
{
}

CNullIdeologyGroup::CNullIdeologyGroup() : CIdeologyGroup("noIdeologygroup")
{
}

CNullIdeologyGroup* GetNullIdeologyGroup()
{
    return &g_nullGroup.Get();
}

void DestroyNullIdeologyGroup()
{
    g_nullGroup.Release();
}

bool CIdeology::IsReal() const
{
    return this != GetNullIdeology();
}

CIdeology* GetNullIdeology()
{
    static CIdeology nullIdeology{CString()};
    return &nullIdeology;
}

CIdeology* CIdeologyDataBase::GetIdeologyByName(const CString&) const
{
    return nullptr;
}

CIdeologyDataBase& GetIdeologyDataBase()
{
    static CIdeologyDataBase database;
    return database;
}
