/*
 * Builds ideology groups with a display name looked up once from their key, and holds the shared
 * null group until it is released.
 */
#include "source/ideology.h"

#include <utility>

#include "morvanelib/processholder.h"
#include "morvanelib/textdatabase.h"
#include "source/settings.h"
#include "morvanelib/sourcelocation.h"

namespace {

CProcessHolder<CNullIdeologyGroup> g_nullGroup;

} // namespace

// The name reads m_key because the parameter has been moved from, so m_key must be declared first.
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
