/*
 * Builds law groups, which take a keyword id and a display name from their key, and holds the
 * shared null group until it is released.
 */
#include "source/law.h"

#include <utility>

#include "morvanelib/keywordregistry.h"
#include "morvanelib/processholder.h"
#include "morvanelib/textdatabase.h"
#include "source/settings.h"
#include "morvanelib/sourcelocation.h"

namespace {

CProcessHolder<CNullLawGroup> g_nullGroup;

} // namespace

// The id and the name both read m_key, so it must be declared before them.
CLawGroup::CLawGroup(CString key)
    : m_key(std::move(key)),
      m_keywordId(GetOrAddKeywordId(m_key)),
      m_name(GetText(CSourceLocation(__FILE__, __LINE__), m_key).GetString(GetSettings()->GetGuiBlock()))
{
}

CNullLawGroup::CNullLawGroup() : CLawGroup("noLawgroup")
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
