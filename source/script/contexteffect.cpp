/*
 * Runs and describes child effects in a scope derived from the enclosing one. Running and
 * describing each derive that scope from the key anew, and both the run and the list text stop
 * when it is invalid. The country's name leads the text unless it is the player's.
 */
#include "source/script/contexteffect.h"

#include "source/game/gamestate.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"

namespace
{

// "(Name): " for a country other than the player's; "" otherwise.
CString GetCountryHeader(const CEventScope& derived)
{
    const CCountryTag& country = derived.GetOwnCountry();
    if (!derived.IsValid() || country.IsNull() || country == GetCurrentGameState().GetPlayerCountry())
        return CString();
    return "(" + country.GetName() + "): ";
}

} // namespace

void CContextEffect::Execute(CEventScope& scope, int)
{
    CEventScope derived = m_key.MakeScope(scope);
    if (derived.IsValid())
        RunChildren(derived, 0);
}

CString CContextEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    return GetCountryHeader(m_key.MakeScope(scope));
}

CString CContextEffect::GetListDescription(CEventScope& scope, int depth, const CString&, int index)
{
    CEventScope derived = m_key.MakeScope(scope);
    if (!derived.IsValid())
        return CString();
    const CString indent = GetIndentText(depth);
    CString header = indent + GetCountryHeader(derived);
    // The children are described before the header is used, since an empty body drops the whole
    // block, header included.
    const CString body = DescribeChildren(derived, depth + 1, indent, index, 1);
    if (body.IsEmpty())
        return CString();
    if (body.Find('\n', 0) < 0)
        header += "\n";
    return header + body;
}
