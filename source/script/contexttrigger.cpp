/*
 * Tests child conditions in a scope derived from the enclosing one, describes them under a named
 * header and passes AI goals down to them. Testing, describing and goal gathering each derive the
 * scope from the key anew, then hand it to the inherited block logic. The name in the header comes
 * from the key, not from the derived scope.
 */
#include "source/script/contexttrigger.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"
#include "source/map/province.h"

namespace
{

struct CScopeWordText
{
    int keyword;
    const char* textKey;
};

// A scope word without a row here is shown by its token text.
constexpr CScopeWordText kScopeWordTexts[] = {
    {kKeywordOwner, "TRIGGER_OWNER"},         {kKeywordController, "TRIGGER_CONTROLLER"},
    {kKeywordFrom, "TRIGGER_FROM"},           {kKeywordThis, "TRIGGER_THIS"},
    {kKeywordAlly, "TRIGGER_ALLY"},           {kKeywordLocalEnemy, "TRIGGER_LOCAL_ENEMY"},
    {kKeywordCapitalScope, "TRIGGER_CAPITAL"}, {kKeywordSeaZone, "TRIGGER_SEA_ZONE"},
    {kKeywordOverlord, "TRIGGER_OVERLORD"},
};

} // namespace

bool CContextTrigger::IsTrue(CEventScope& scope)
{
    CEventScope derived = m_key.MakeScope(scope);
    // Validity comes first, so the children are not tested in an invalid scope.
    return derived.IsValid() && AreAllTrue(derived);
}

void CContextTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    CEventScope derived = m_key.MakeScope(scope);
    if (derived.IsValid())
        CTrigger::AddAIGoals(strategy, derived, negated, weight);
}

CString CContextTrigger::GetListDescription(CEventScope& scope, bool negated, int indent)
{
    CEventScope derived = m_key.MakeScope(scope);
    const CString header = GetBlockHeader(*this, scope, negated, indent, GetBlockName());
    return header + CTrigger::GetListDescription(derived, negated, indent + 1);
}

// A country tag wins over a number, and a number over a scope word. A number that finds no
// province is shown as digits, so 9999 gives "9999".
CString CContextTrigger::GetBlockName() const
{
    if (!m_key.GetCountry().IsNull())
        return m_key.GetCountry().GetName();
    if (m_key.IsNumber()) {
        const CProvince* province = FindScopeProvince(m_key.GetProvince());
        return province ? province->GetName() : CString::FromInt(m_key.GetProvince());
    }
    for (const CScopeWordText& word : kScopeWordTexts) {
        if (word.keyword == m_key.GetToken().type)
            return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), word.textKey);
    }
    return m_key.GetToken().text;
}
